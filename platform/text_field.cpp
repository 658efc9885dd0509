/*
 * Keeps the text as UTF-16, so every offset is a client range unit, and converts to and from UTF-8
 * at the edges. target decides what a client edit replaces and refuses ranges outside the text.
 * Edits then reset or set the marked range and move the selection to follow them.
 */
#include "platform/text_field.h"

#include <algorithm>

#include "platform/utf.h"

namespace zelvan {

TextField::TextField(std::string_view text) {
  setText(text);
}

bool TextField::contains(VupaRange r) const {
  // Written as length minus location so that a huge length cannot overflow. E.g. {NotFound, 0}
  // fails location <= length, and {2, 5} in a text of 4 units fails 5 <= 2.
  return r.location >= 0 && r.length >= 0 && r.location <= length() &&
         r.length <= length() - r.location;
}

std::optional<VupaRange> TextField::target(VupaRange replacement) const {
  // Any range whose location is NotFound counts as none, whatever its length.
  if (!replacement.found()) return marked_.value_or(selection_);
  if (contains(replacement)) return replacement;
  return std::nullopt;
}

void TextField::replace(VupaRange range, std::u16string_view with) {
  text_.replace(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length),
                with);
}

std::string TextField::textOf(VupaRange range) const {
  return fromUtf16(std::u16string_view(text_).substr(static_cast<std::size_t>(range.location),
                                                     static_cast<std::size_t>(range.length)));
}

bool TextField::insertText(std::string_view text, VupaRange replacement) {
  auto range = target(replacement);
  if (!range) return false;
  std::u16string inserted = toUtf16(text);
  replace(*range, inserted);
  selection_ = {range->location + static_cast<std::int64_t>(inserted.size()), 0};
  marked_.reset();
  return true;
}

bool TextField::setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) {
  auto range = target(replacement);
  if (!range) return false;
  std::u16string shown = toUtf16(text);
  replace(*range, shown);
  auto shownLength = static_cast<std::int64_t>(shown.size());
  std::int64_t start = range->location;
  // Empty marked text leaves no marked range, so setMarkedText("") unmarks.
  marked_ = shown.empty() ? std::nullopt : std::optional(VupaRange{start, shownLength});
  // E.g. "abc" shown at 5 with selection {1, 5}: caret 1, length cut to 3 - 1 = 2, giving {6, 2}.
  // A selection of none puts the caret at 8, and a negative length becomes 0.
  std::int64_t caret = selection.found()
                           ? std::clamp<std::int64_t>(selection.location, 0, shownLength)
                           : shownLength;
  std::int64_t selected = selection.found() ? std::min(selection.length, shownLength - caret) : 0;
  selection_ = {start + caret, std::max<std::int64_t>(selected, 0)};
  return true;
}

std::optional<std::string> TextField::substring(VupaRange range) const {
  if (!contains(range)) return std::nullopt;
  return textOf(range);
}

void TextField::setText(std::string_view text, std::optional<std::int64_t> caret) {
  text_ = toUtf16(text);
  marked_.reset();
  moveCaret(caret.value_or(length()));
}

bool TextField::select(VupaRange selection) {
  if (!contains(selection)) return false;
  selection_ = selection;
  return true;
}

void TextField::moveCaret(std::int64_t offset) {
  selection_ = {std::clamp<std::int64_t>(offset, 0, length()), 0};
}

std::int64_t TextField::previousBoundary(std::int64_t at) const {
  if (at <= 0) return 0;
  --at;
  // Landing on a low surrogate steps back once more to its high surrogate, so a pair is crossed
  // whole; the at > 0 test keeps the offset from going below 0.
  if (at > 0 && isLowSurrogate(text_[static_cast<std::size_t>(at)])) --at;
  return at;
}

std::int64_t TextField::nextBoundary(std::int64_t at) const {
  if (at >= length()) return length();
  ++at;
  if (at < length() && isLowSurrogate(text_[static_cast<std::size_t>(at)])) ++at;
  return at;
}

void TextField::deleteBackward() {
  marked_.reset();
  // With a caret, the one character before it is deleted; e.g. caret 3 after a pair at 1-2 deletes
  // {1, 2}. At offset 0 the range is empty and nothing changes.
  if (selection_.length == 0) {
    std::int64_t from = previousBoundary(selection_.location);
    selection_ = {from, selection_.location - from};
  }
  replace(selection_, u"");
  selection_.length = 0;
}

void TextField::deleteForward() {
  marked_.reset();
  if (selection_.length == 0) {
    // At the end nextBoundary returns length, so the range is empty and nothing is deleted.
    selection_.length = nextBoundary(selection_.location) - selection_.location;
  }
  replace(selection_, u"");
  selection_.length = 0;
}

std::string TextField::text() const {
  return fromUtf16(text_);
}

std::string TextField::markedText() const {
  return marked_ ? textOf(*marked_) : "";
}

}  // namespace zelvan
