/*
 * Keeps the last scalars the session typed, capped at kLimit. atCaret_ counts how many of them are
 * known to stand right before the caret, and append and dropLast keep it no larger than the stored
 * count.
 */
#include "host/tail.h"

#include <algorithm>

#include "platform/utf.h"

namespace zelvan {

void VupaTail::append(std::string_view utf8) {
  std::size_t before = scalars_.size();
  for (std::size_t pos = 0; pos < utf8.size();) scalars_.push_back(decodeUtf8(utf8, pos));
  atCaret_ += scalars_.size() - before;
  // Trimming drops the oldest scalars; the min on the next line keeps atCaret_ within what
  // remains.
  if (scalars_.size() > kLimit) scalars_.erase(0, scalars_.size() - kLimit);
  atCaret_ = std::min(atCaret_, scalars_.size());
}

void VupaTail::dropLast(std::size_t n) {
  scalars_.resize(scalars_.size() - std::min(n, scalars_.size()));
  atCaret_ -= std::min(n, atCaret_);
}

std::string VupaTail::last(std::size_t n) const {
  // n must not exceed the stored count, or the substring start underflows.
  return fromScalars(std::u32string_view(scalars_).substr(scalars_.size() - n));
}

std::size_t VupaTail::spacesInLast(std::size_t n) const {
  // The same rule holds here: n must not exceed the stored count.
  auto from = scalars_.end() - static_cast<std::ptrdiff_t>(n);
  return static_cast<std::size_t>(std::count(from, scalars_.end(), U' '));
}

std::string VupaTail::text() const {
  return fromScalars(scalars_);
}

// Example: "a b c" with k = 2 gives "c"; when there are fewer spaces than k, the last word
// remains.
std::string dropLeadingWords(std::string_view text, std::size_t k) {
  for (std::size_t i = 0; i < k; ++i) {
    auto space = text.find(' ');
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return std::string(text);
}

}  // namespace zelvan
