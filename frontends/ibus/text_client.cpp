#include "frontends/ibus/text_client.h"

#include <algorithm>
#include <string>

#include "platform/utf.h"

namespace zelvan {
namespace {

guint codePointCount(std::string_view text) {
  return static_cast<guint>(toScalars(text).size());
}

// IBus takes ownership of a floating IBusText passed to it.
IBusText *textOf(std::string_view text) {
  return ibus_text_new_from_string(std::string(text).c_str());
}

// BackSpace's key code as IBus counts them (the kernel's, 8 less than X's).
constexpr guint kBackSpaceKeycode = 14;
// How long a client gets to apply forwarded keys before the commit that follows them: a browser
// applies them on its next rounds of its main loop, well within this.
constexpr guint kForwardedKeysMs = 50;

}  // namespace

IBusTextClient::~IBusTextClient() {
  if (heldTimer_) g_source_remove(heldTimer_);
}

void IBusTextClient::insertText(std::string_view text, VupaRange replacement) {
  auto deletion = surrounding_.replace(replacement, text);
  commit(text, deletion);
}

void IBusTextClient::commit(std::string_view text,
                            std::optional<SurroundingText::Deletion> deletion) {
  if (silent_) {
    shownPreedit_ = {};  // the client commits and clears its preedit by itself
    silencedText_ += text;
    return;
  }
  if (held_ && !deletion) {
    held_->text += text;
    held_->preedit = {};
    return;
  }
  sendHeld();
  showPreedit({});
  if (deletion && deletion->count > 0) {
    ibus_engine_delete_surrounding_text(engine_, deletion->offset, deletion->count);
    sentDuringKey_ = true;
  }
  if (!text.empty()) {
    ibus_engine_commit_text(engine_, textOf(text));
    sentDuringKey_ = true;
  }
}

void IBusTextClient::replaceBeforeCaret(std::size_t count, std::string_view text) {
  surrounding_.replace(VupaRange::none(), text);
  if (!held_) {
    showPreedit({});  // a BackSpace must not reach the preedit
    held_ = Held{};
  }
  // What is still held back is deleted there; the rest by BackSpaces, which the client applies
  // in order, before the commit held back behind them.
  std::u32string held = toScalars(held_->text);
  std::size_t fromHeld = std::min(count, held.size());
  held_->text =
      fromScalars(std::u32string_view(held).substr(0, held.size() - fromHeld)) + std::string(text);
  held_->preedit = {};
  for (std::size_t i = fromHeld; i < count; ++i) {
    ibus_engine_forward_key_event(engine_, IBUS_KEY_BackSpace, kBackSpaceKeycode, 0);
    ibus_engine_forward_key_event(engine_, IBUS_KEY_BackSpace, kBackSpaceKeycode,
                                  IBUS_RELEASE_MASK);
  }
  sentDuringKey_ = true;
  if (heldTimer_) g_source_remove(heldTimer_);
  heldTimer_ = g_timeout_add(kForwardedKeysMs, sendHeldLater, this);
}

gboolean IBusTextClient::sendHeldLater(gpointer self) {
  auto *client = static_cast<IBusTextClient *>(self);
  client->heldTimer_ = 0;
  client->sendHeld();
  return G_SOURCE_REMOVE;
}

void IBusTextClient::sendHeld() {
  if (!held_) return;
  if (heldTimer_) g_source_remove(heldTimer_);
  heldTimer_ = 0;
  Held held = std::move(*held_);
  held_.reset();
  if (!held.text.empty()) {
    ibus_engine_commit_text(engine_, textOf(held.text));
    sentDuringKey_ = true;
  }
  showPreedit(held.preedit);
}

void IBusTextClient::setMarkedText(std::string_view text, VupaRange selection, VupaRange) {
  guint caret = codePointCount(text);
  if (selection.found() && selection.location >= 0) {
    caret = codePointCount(fromUtf16(toUtf16(text).substr(0, selection.location)));
  }
  setPreedit(text, caret, false);
}

void IBusTextClient::showMessage(std::string_view text) {
  setPreedit(text, codePointCount(text), true);
}

void IBusTextClient::setPreedit(std::string_view text, guint caret, bool message) {
  surrounding_.setPreedit(text);
  if (silent_) {
    shownPreedit_ = {};
    return;
  }
  showPreedit({std::string(text), caret, !text.empty(), message});
}

void IBusTextClient::showPreedit(const Preedit &preedit) {
  if (held_) {
    held_->preedit = preedit;
    return;
  }
  if (preedit == shownPreedit_ || (!preedit.visible && !shownPreedit_.visible)) return;
  shownPreedit_ = preedit;
  sentDuringKey_ = true;
  if (!preedit.visible) {
    ibus_engine_hide_preedit_text(engine_);
    return;
  }
  IBusText *shown = textOf(preedit.text);
  ibus_text_append_attribute(shown, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
                             static_cast<gint>(codePointCount(preedit.text)));
  ibus_engine_update_preedit_text_with_mode(
      engine_, shown, preedit.caret, TRUE,
      preedit.message ? IBUS_ENGINE_PREEDIT_CLEAR : preeditMode_);
}

void IBusTextClient::presentHint(std::string_view text, Rect anchor) {
  if (text.empty() || anchor.isZero()) {
    if (hintShown_) ibus_engine_hide_lookup_table(engine_);
    hintShown_ = false;
    return;
  }
  // One candidate, with an empty label instead of the panel's "1.".
  IBusLookupTable *table = ibus_lookup_table_new(1, 0, FALSE, FALSE);
  ibus_lookup_table_append_candidate(table, textOf(text));
  ibus_lookup_table_append_label(table, textOf(""));
  ibus_engine_update_lookup_table(engine_, table, TRUE);
  hintShown_ = true;
}

}  // namespace zelvan
