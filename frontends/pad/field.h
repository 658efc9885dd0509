// The pad's text field: the in-memory field model with the pad's line movements. The typing
// session edits it through VupaTextClient exactly as it edits an application's field; the pad
// itself applies the keys the session lets through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_client.h"
#include "platform/text_field.h"

namespace zelvan::pad {

class PadField final : public VupaTextClient {
 public:
  // VupaTextClient: what the session sees.
  void insertText(std::string_view text, VupaRange replacement) override {
    field_.insertText(text, replacement);
  }
  void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) override {
    field_.setMarkedText(text, selection, replacement);
  }
  VupaRange selectedRange() override { return field_.selection(); }
  VupaRange markedRange() override {
    return field_.marked().value_or(VupaRange{VupaRange::NotFound, 0});
  }
  std::optional<std::string> substring(VupaRange range) override { return field_.substring(range); }
  Rect caretRect() override { return caretRect_; }

  // The application's own editing, for keys the session lets through.
  void type(std::string_view text) { field_.insertText(text, VupaRange::none()); }
  void backspace() { field_.deleteBackward(); }
  void deleteForward() { field_.deleteForward(); }
  void left() { field_.moveCaret(field_.previousBoundary(caret())); }
  void right() { field_.moveCaret(field_.nextBoundary(caret())); }
  void home();  // start of the line
  void end();   // end of the line
  void up();
  void down();

  // Where the screen drew the caret; the session places hints there.
  void setCaretRect(Rect rect) { caretRect_ = rect; }

  const std::u16string &units() const { return field_.units(); }
  std::int64_t caret() const { return field_.selection().location; }
  std::optional<VupaRange> marked() const { return field_.marked(); }
  std::string text() const { return field_.text(); }

 private:
  std::int64_t lineStart(std::int64_t at) const;
  std::int64_t lineEnd(std::int64_t at) const;
  // Moves to the same column (in characters) of the line that starts at lineBegin.
  void moveToColumn(std::int64_t lineBegin, std::int64_t column);
  std::int64_t columnOf(std::int64_t at) const;

  TextField field_;
  Rect caretRect_;
};

}  // namespace zelvan::pad
