// An in-memory text field for tests: the field model of platform/text_field.h, so it really
// applies every insertion, replacement and marked text in UTF-16 units and a test can assert the
// final text. It records each call it receives, records the calls the model refuses for their
// impossible ranges as errors, and can be told to behave like fields that do not give their
// text, their ranges or their caret.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text_client.h"
#include "platform/text_field.h"

namespace zelvan {

class ScriptedTextField final : public VupaTextClient {
 public:
  struct Call {
    std::string operation;  // "insertText", "setMarkedText", "replaceBeforeCaret", ...
    std::string text;
    VupaRange first;   // the replacement, the selection, or the range asked for
    VupaRange second;  // setMarkedText's replacement range
    bool operator==(const Call &) const = default;
  };

  explicit ScriptedTextField(std::string_view text = "") : field_(text) {}

  // Test set-up: the text with the caret at the given UTF-16 offset (end when omitted).
  void setText(std::string_view text, std::optional<std::int64_t> caret = std::nullopt) {
    field_.setText(text, caret);
  }
  void select(VupaRange selection) { field_.select(selection); }
  void setCaretRect(Rect rect) { caretRect_ = rect; }
  void refuseText(bool refuse) { refuseText_ = refuse; }
  void refuseRanges(bool refuse) { refuseRanges_ = refuse; }
  // Behaves like a password or PIN field.
  void setSecure(bool secure) { secure_ = secure; }

  // What the application does itself with keys the input method lets through.
  void applicationInsert(std::string_view text) { field_.insertText(text, field_.selection()); }
  void applicationBackspace() { field_.deleteBackward(); }
  // A click: the caret moves there and marked text stays as ordinary text.
  void applicationClick(std::int64_t offset);

  std::string text() const { return field_.text(); }
  std::string markedText() const { return field_.markedText(); }
  VupaRange selection() const { return field_.selection(); }
  std::optional<VupaRange> marked() const { return field_.marked(); }
  const std::vector<Call> &calls() const { return calls_; }
  // Only the calls that change the field.
  std::vector<Call> edits() const;
  // Calls refused because their ranges lay outside the text.
  const std::vector<std::string> &errors() const { return errors_; }
  void clearCalls() { calls_.clear(); }
  // The hint shown beside this field now, "" when none.
  const std::string &hint() const { return hint_; }

  void insertText(std::string_view text, VupaRange replacement) override;
  void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) override;
  VupaRange selectedRange() override;
  VupaRange markedRange() override;
  std::optional<std::string> substring(VupaRange range) override;
  // Like an application that takes BackSpace keys: recorded with the count as the range's
  // location.
  bool canReplaceBeforeCaret() override { return true; }
  void replaceBeforeCaret(std::size_t count, std::string_view text) override;
  Rect caretRect() override;
  bool isSecure() override { return secure_; }
  void presentHint(std::string_view text, Rect anchor) override {
    hint_ = anchor.isZero() ? "" : std::string(text);
  }

 private:
  // Records a refused edit as an error.
  void refused(std::string_view operation, VupaRange replacement);

  TextField field_;
  Rect caretRect_{100, 500, 1, 16};
  bool refuseText_ = false;
  bool refuseRanges_ = false;
  bool secure_ = false;
  std::string hint_;
  std::vector<Call> calls_;
  std::vector<std::string> errors_;
};

// Readable form of a call, for test failure messages: insertText("ab", {3, 1}).
std::string describe(const ScriptedTextField::Call &call);

}  // namespace zelvan
