#include "frontends/pad/field.h"

#include <algorithm>

#include "platform/utf.h"

namespace zelvan::pad {
namespace {

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool PadField::valid(VupaRange r) const {
  auto size = static_cast<std::int64_t>(text_.size());
  return r.found() && r.location >= 0 && r.length >= 0 && r.location <= size &&
         r.length <= size - r.location;
}

VupaRange PadField::target(VupaRange replacement) const {
  if (valid(replacement)) return replacement;
  return marked_ ? *marked_ : VupaRange{caret_, 0};
}

void PadField::insertText(std::string_view text, VupaRange replacement) {
  VupaRange range = target(replacement);
  std::u16string inserted = toUtf16(text);
  text_.replace(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length),
                inserted);
  caret_ = range.location + static_cast<std::int64_t>(inserted.size());
  marked_.reset();
}

void PadField::setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) {
  VupaRange range = target(replacement);
  insertText(text, range);
  auto length = static_cast<std::int64_t>(toUtf16(text).size());
  if (length > 0) marked_ = VupaRange{range.location, length};
  if (selection.found())
    caret_ = range.location + std::clamp<std::int64_t>(selection.location, 0, length);
}

VupaRange PadField::markedRange() {
  return marked_ ? *marked_ : VupaRange{VupaRange::NotFound, 0};
}

std::optional<std::string> PadField::substring(VupaRange range) {
  if (!valid(range)) return std::nullopt;
  return fromUtf16(std::u16string_view(text_).substr(static_cast<std::size_t>(range.location),
                                                     static_cast<std::size_t>(range.length)));
}

std::string PadField::text() const {
  return fromUtf16(text_);
}

void PadField::type(std::string_view text) {
  insertText(text, VupaRange::none());
}

std::int64_t PadField::previousBoundary(std::int64_t at) const {
  if (at <= 0) return 0;
  --at;
  if (at > 0 && isLowSurrogate(text_[static_cast<std::size_t>(at)])) --at;
  return at;
}

std::int64_t PadField::nextBoundary(std::int64_t at) const {
  auto size = static_cast<std::int64_t>(text_.size());
  if (at >= size) return size;
  ++at;
  if (at < size && isLowSurrogate(text_[static_cast<std::size_t>(at)])) ++at;
  return at;
}

void PadField::backspace() {
  marked_.reset();
  std::int64_t from = previousBoundary(caret_);
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(caret_ - from));
  caret_ = from;
}

void PadField::deleteForward() {
  marked_.reset();
  std::int64_t to = nextBoundary(caret_);
  text_.erase(static_cast<std::size_t>(caret_), static_cast<std::size_t>(to - caret_));
}

void PadField::left() {
  caret_ = previousBoundary(caret_);
}

void PadField::right() {
  caret_ = nextBoundary(caret_);
}

std::int64_t PadField::lineStart(std::int64_t at) const {
  if (at == 0) return 0;
  auto newline = text_.rfind(u'\n', static_cast<std::size_t>(at - 1));
  return newline == std::u16string::npos ? 0 : static_cast<std::int64_t>(newline) + 1;
}

std::int64_t PadField::lineEnd(std::int64_t at) const {
  auto newline = text_.find(u'\n', static_cast<std::size_t>(at));
  return newline == std::u16string::npos ? static_cast<std::int64_t>(text_.size())
                                         : static_cast<std::int64_t>(newline);
}

void PadField::home() {
  caret_ = lineStart(caret_);
}

void PadField::end() {
  caret_ = lineEnd(caret_);
}

std::int64_t PadField::columnOf(std::int64_t at) const {
  std::int64_t column = 0;
  for (std::int64_t i = lineStart(at); i < at; i = nextBoundary(i)) ++column;
  return column;
}

void PadField::moveToColumn(std::int64_t lineBegin, std::int64_t column) {
  std::int64_t stop = lineEnd(lineBegin);
  caret_ = lineBegin;
  for (std::int64_t i = 0; i < column && caret_ < stop; ++i) caret_ = nextBoundary(caret_);
}

void PadField::up() {
  std::int64_t start = lineStart(caret_);
  if (start == 0) {
    caret_ = 0;
    return;
  }
  moveToColumn(lineStart(start - 1), columnOf(caret_));
}

void PadField::down() {
  std::int64_t stop = lineEnd(caret_);
  if (stop == static_cast<std::int64_t>(text_.size())) {
    caret_ = stop;
    return;
  }
  moveToColumn(stop + 1, columnOf(caret_));
}

}  // namespace zelvan::pad
