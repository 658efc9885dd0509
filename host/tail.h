// The text a session itself inserted into its client most recently, kept as its last 64 Unicode
// scalars. Before deleting text in front of the caret, the session checks that it is this text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvan {

class VupaTail {
 public:
  static constexpr std::size_t kLimit = 64;

  // Appends the text's scalars, dropping the oldest beyond the limit.
  void append(std::string_view utf8);
  void clear() { scalars_.clear(); }
  // Removes the last n scalars (all when fewer are held).
  void dropLast(std::size_t n);

  std::size_t size() const { return scalars_.size(); }
  bool empty() const { return scalars_.empty(); }
  // The last n scalars as UTF-8; n must not exceed size().
  std::string last(std::size_t n) const;
  // How many of the last n scalars are spaces (U+0020).
  std::size_t spacesInLast(std::size_t n) const;
  std::string text() const;

 private:
  std::u32string scalars_;
};

// The text without its first k words: up to and including each of its first k spaces. Stops
// early when no space is left. Used when a deletion cannot be confirmed, so that words that
// would have replaced text still in the field are not inserted a second time.
std::string dropLeadingWords(std::string_view text, std::size_t k);

}  // namespace zelvan
