// The text a session itself inserted into its client most recently, kept as its last 64 Unicode
// scalars. Before deleting text in front of the caret, the session checks that it is this text.
// In a field that does not give its text, it counts instead how much of it is known to stand
// right before the caret: what was inserted since the caret may last have moved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvan {

class VupaTail {
 public:
  static constexpr std::size_t kLimit = 64;

  // Appends the text's scalars, inserted at the caret, dropping the oldest beyond the limit.
  void append(std::string_view utf8);
  void clear() {
    scalars_.clear();
    atCaret_ = 0;
  }
  // Removes the last n scalars (all when fewer are held).
  void dropLast(std::size_t n);
  // The caret may have moved, or the application changed the text itself: none of the text is
  // known to stand before the caret any more.
  void caretMayHaveMoved() { atCaret_ = 0; }
  // How many of the last scalars are known to stand right before the caret.
  std::size_t atCaret() const { return atCaret_; }

  std::size_t size() const { return scalars_.size(); }
  bool empty() const { return scalars_.empty(); }
  // The last n scalars as UTF-8; n must not exceed size().
  std::string last(std::size_t n) const;
  // How many of the last n scalars are spaces (U+0020).
  std::size_t spacesInLast(std::size_t n) const;
  std::string text() const;

 private:
  std::u32string scalars_;
  std::size_t atCaret_ = 0;
};

// The text without its first k words: up to and including each of its first k spaces. Stops
// early when no space is left. Used when a deletion cannot be confirmed, so that words that
// would have replaced text still in the field are not inserted a second time.
std::string dropLeadingWords(std::string_view text, std::size_t k);

}  // namespace zelvan
