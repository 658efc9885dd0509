// A text field held in memory: UTF-16 text (the unit of client ranges), the selection and the
// marked text, with the range rules every such field follows. The terminal pad's field and the
// tests' scripted field are both this model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_client.h"

namespace zelvan {

class TextField {
 public:
  explicit TextField(std::string_view text = "");

  // Edits as a client makes them. The replacement range VupaRange::none() (any range whose
  // location is NotFound) stands for the marked text, else the selection. A range that does
  // not lie inside the text is refused: nothing changes and the answer is false.
  bool insertText(std::string_view text, VupaRange replacement);
  // The selection is relative to the marked text and cut to it; none puts the caret after it.
  bool setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement);
  // The text of a range inside the text; none for any other range.
  std::optional<std::string> substring(VupaRange range) const;
  bool contains(VupaRange range) const;

  // The application's own editing.
  // Replaces the text, with the caret at the UTF-16 offset (cut to the text; the end when none).
  void setText(std::string_view text, std::optional<std::int64_t> caret = std::nullopt);
  // Selects a range inside the text; false for any other range.
  bool select(VupaRange selection);
  // The caret to the offset, cut to the text; the marked text stays.
  void moveCaret(std::int64_t offset);
  // Marked text becomes ordinary text.
  void unmark() { marked_.reset(); }
  // Deletes the selection, else the character before (or after) the caret, a surrogate pair
  // whole; marked text becomes ordinary text.
  void deleteBackward();
  void deleteForward();
  // The offset one character before or after the offset, stepping over surrogate pairs.
  std::int64_t previousBoundary(std::int64_t at) const;
  std::int64_t nextBoundary(std::int64_t at) const;

  const std::u16string &units() const { return text_; }
  std::int64_t length() const { return static_cast<std::int64_t>(text_.size()); }
  VupaRange selection() const { return selection_; }
  std::optional<VupaRange> marked() const { return marked_; }
  std::string text() const;
  std::string markedText() const;

 private:
  // The range an edit replaces; none when it is refused.
  std::optional<VupaRange> target(VupaRange replacement) const;
  void replace(VupaRange range, std::u16string_view with);
  std::string textOf(VupaRange range) const;

  std::u16string text_;
  VupaRange selection_{0, 0};
  std::optional<VupaRange> marked_;
};

}  // namespace zelvan
