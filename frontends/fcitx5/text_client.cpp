/*
 * Implements the session's text client over one fcitx5 input context. Incoming surrounding text is
 * read lazily: surroundingTextChanged only sets a flag, and surrounding() reads the context's text
 * on its next use. Each deletion, commit or changed preedit sent to the client sets
 * sentDuringKey_, which the engine reads after a key to decide whether to forward it. Preedit and
 * hint updates are skipped when nothing visible changes.
 */
#include "frontends/fcitx5/text_client.h"

#include <fcitx/inputpanel.h>
#include <fcitx/text.h>

#include <utility>

#include "platform/utf.h"

namespace zelvan {

bool FcitxTextClient::givesSurroundingText() const {
  return context_.capabilityFlags().test(fcitx::CapabilityFlag::SurroundingText);
}

void FcitxTextClient::takeSurroundingText() {
  const fcitx::SurroundingText &sent = context_.surroundingText();
  // Without the capability, or with invalid text from fcitx5, the model forgets the text instead
  // of keeping a stale copy.
  if (!givesSurroundingText() || !sent.isValid()) {
    surrounding_.forget();
    return;
  }
  surrounding_.set(sent.text(), sent.cursor(), sent.anchor());
}

SurroundingText &FcitxTextClient::surrounding() {
  // std::exchange clears the flag while testing it, so each update from the client is read once.
  if (std::exchange(sentTextUnread_, false)) takeSurroundingText();
  return surrounding_;
}

void FcitxTextClient::forgetSurroundingText() {
  sentTextUnread_ = false;
  surrounding_.forget();
}

void FcitxTextClient::assumeSurroundingText() {
  // Calling surrounding() first takes any pending update, so text already sent is not overwritten
  // by the empty assumption.
  if (surrounding().known() || !givesSurroundingText()) return;
  if (context_.surroundingText().isValid()) {
    takeSurroundingText();
  } else {
    // An empty field with the caret and anchor at 0.
    surrounding_.set("", 0, 0);
  }
}

void FcitxTextClient::insertText(std::string_view text, VupaRange replacement) {
  // The model is edited first and returns the deletion the client needs, if any, as the offset and
  // count deleteSurroundingText takes.
  auto deletion = surrounding().replace(replacement, text);
  // The preedit is cleared before the commit, so the committed word is not also shown as preedit.
  showPreedit({});
  if (deletion) {
    context_.deleteSurroundingText(deletion->offset, deletion->count);
    sentDuringKey_ = true;
  }
  if (!text.empty()) {
    context_.commitString(std::string(text));
    sentDuringKey_ = true;
  }
}

void FcitxTextClient::setMarkedText(std::string_view text, VupaRange selection, VupaRange) {
  // The preedit is kept apart from the text, which need not be read for it.
  surrounding_.setPreedit(text);
  auto caret = static_cast<int>(text.size());
  // The selection counts UTF-16 units while fcitx5's caret counts bytes: in "né" with location 2,
  // the prefix "né" is 3 bytes, so the caret is 3. Without a selection the caret is at the end.
  if (selection.found() && selection.location >= 0) {
    caret = static_cast<int>(fromUtf16(toUtf16(text).substr(0, selection.location)).size());
  }
  showPreedit({std::string(text), caret});
}

void FcitxTextClient::showPreedit(const Preedit &preedit) {
  // An unchanged preedit sends nothing and leaves the key unmarked.
  if (preedit == shownPreedit_) return;
  shownPreedit_ = preedit;
  sentDuringKey_ = true;
  fcitx::Text shown;
  if (!preedit.text.empty()) {
    shown.append(preedit.text,
                 {fcitx::TextFormatFlag::Underline, fcitx::TextFormatFlag::DontCommit});
    shown.setCursor(preedit.caret);
  }
  // Clients that draw the preedit inline get it there; for others the input panel shows it.
  if (context_.capabilityFlags().test(fcitx::CapabilityFlag::Preedit)) {
    context_.inputPanel().setClientPreedit(shown);
    context_.updatePreedit();
  } else {
    context_.inputPanel().setPreedit(shown);
    context_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
  }
}

Rect FcitxTextClient::caretRect() {
  const fcitx::Rect &r = context_.cursorRect();
  return {double(r.left()), double(r.top()), double(r.width()), double(r.height())};
}

bool FcitxTextClient::isSecure() {
  return context_.capabilityFlags().testAny(fcitx::CapabilityFlag::PasswordOrSensitive);
}

void FcitxTextClient::presentHint(std::string_view text, Rect anchor) {
  // Empty text or a zero anchor hides the hint; hiding when none is shown is skipped, so keys
  // without a hint leave the panel alone.
  bool show = !text.empty() && !anchor.isZero();
  if (!show && !hintShown_) return;
  hintShown_ = show;
  context_.inputPanel().setAuxUp(show ? fcitx::Text(std::string(text)) : fcitx::Text());
  context_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

}  // namespace zelvan
