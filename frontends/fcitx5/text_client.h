// The session's view of one Fcitx5 input context: text and ranges from the surrounding text the
// client sends, insertions as delete-surrounding-text plus commit, marked text as an underlined
// preedit in the client (or in the input panel for a client that shows none), the caret from the
// cursor rectangle the client reports, secret input from the password and sensitive flags, and
// the hint as the input panel's auxiliary text, which panels place at the caret.
//
// The preedit is marked as text never to commit: the session commits its word itself when the
// field loses the focus, so neither fcitx5 nor a client that commits on focus out adds the shown
// spelling a second time.
#pragma once

#include <fcitx/inputcontext.h>

#include <string>

#include "frontends/common/surrounding.h"
#include "platform/text_client.h"

namespace zelvan {

class FcitxTextClient final : public VupaTextClient {
 public:
  explicit FcitxTextClient(fcitx::InputContext &context) : context_(context) {}

  // The client sent its text again. Most keys need none of it, so it is read from the context
  // only when the session next asks for the text or changes it.
  void surroundingTextChanged() { sentTextUnread_ = true; }
  // A client that gives its text but has sent none yet has an empty field.
  void assumeSurroundingText();
  // The field lost the focus: its text is no longer known.
  void forgetSurroundingText();

  // Whether the client was sent a commit, a deletion or a preedit since the key began. Such a
  // key, when it must also reach the application, has to be forwarded behind them.
  void beginKey() { sentDuringKey_ = false; }
  bool sentDuringKey() const { return sentDuringKey_; }
  // A field that gains the focus shows no preedit of the session.
  void forgetShownPreedit() { shownPreedit_ = {}; }

  void insertText(std::string_view text, VupaRange replacement) override;
  void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) override;
  VupaRange selectedRange() override { return surrounding().selectedRange(); }
  VupaRange markedRange() override { return surrounding().markedRange(); }
  std::optional<std::string> substring(VupaRange range) override {
    return surrounding().substring(range);
  }
  Rect caretRect() override;
  bool isSecure() override;
  void presentHint(std::string_view text, Rect anchor) override;

 private:
  // The preedit as the client shows it; caret in bytes of the text, as Fcitx5 counts it.
  struct Preedit {
    std::string text;
    int caret = 0;
    bool operator==(const Preedit &) const = default;
  };
  void showPreedit(const Preedit &preedit);
  bool givesSurroundingText() const;
  // The model of the field's text, with what the client sent last read into it.
  SurroundingText &surrounding();
  // Takes the surrounding text fcitx5 holds for the context, when the client gives it.
  void takeSurroundingText();

  fcitx::InputContext &context_;
  SurroundingText surrounding_;
  Preedit shownPreedit_;
  bool hintShown_ = false;
  bool sentDuringKey_ = false;
  bool sentTextUnread_ = false;
};

}  // namespace zelvan
