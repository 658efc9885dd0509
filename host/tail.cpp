#include "host/tail.h"

#include <algorithm>

#include "platform/utf.h"

namespace zelvan {

void VupaTail::append(std::string_view utf8) {
  scalars_ += toScalars(utf8);
  if (scalars_.size() > kLimit) scalars_.erase(0, scalars_.size() - kLimit);
}

void VupaTail::dropLast(std::size_t n) {
  scalars_.resize(scalars_.size() - std::min(n, scalars_.size()));
}

std::string VupaTail::last(std::size_t n) const {
  return fromScalars(std::u32string_view(scalars_).substr(scalars_.size() - n));
}

std::size_t VupaTail::spacesInLast(std::size_t n) const {
  auto from = scalars_.end() - static_cast<std::ptrdiff_t>(n);
  return static_cast<std::size_t>(std::count(from, scalars_.end(), U' '));
}

std::string VupaTail::text() const {
  return fromScalars(scalars_);
}

std::string dropLeadingWords(std::string_view text, std::size_t k) {
  for (std::size_t i = 0; i < k; ++i) {
    auto space = text.find(' ');
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return std::string(text);
}

}  // namespace zelvan
