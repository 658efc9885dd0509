// The pad's text field: the text, the caret and the marked text, in UTF-16 units as clients
// count them. The typing session edits it through VupaTextClient exactly as it edits an
// application's field; the pad itself applies the keys the session lets through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_client.h"

namespace zelvan::pad {

class PadField final : public VupaTextClient {
 public:
  // VupaTextClient: what the session sees.
  void insertText(std::string_view text, VupaRange replacement) override;
  void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) override;
  VupaRange selectedRange() override { return {caret_, 0}; }
  VupaRange markedRange() override;
  std::optional<std::string> substring(VupaRange range) override;
  Rect caretRect() override { return caretRect_; }

  // The application's own editing, for keys the session lets through.
  void type(std::string_view text);
  void backspace();
  void deleteForward();
  void left();
  void right();
  void home();  // start of the line
  void end();   // end of the line
  void up();
  void down();

  // Where the screen drew the caret; the session places hints there.
  void setCaretRect(Rect rect) { caretRect_ = rect; }

  const std::u16string &units() const { return text_; }
  std::int64_t caret() const { return caret_; }
  std::optional<VupaRange> marked() const { return marked_; }
  std::string text() const;

 private:
  bool valid(VupaRange range) const;
  // The range an edit replaces: the given one when valid, else the marked text, else the caret.
  VupaRange target(VupaRange replacement) const;
  std::int64_t previousBoundary(std::int64_t at) const;
  std::int64_t nextBoundary(std::int64_t at) const;
  std::int64_t lineStart(std::int64_t at) const;
  std::int64_t lineEnd(std::int64_t at) const;
  // Moves to the same column (in characters) of the line that starts at lineBegin.
  void moveToColumn(std::int64_t lineBegin, std::int64_t column);
  std::int64_t columnOf(std::int64_t at) const;

  std::u16string text_;
  std::int64_t caret_ = 0;
  std::optional<VupaRange> marked_;
  Rect caretRect_;
};

}  // namespace zelvan::pad
