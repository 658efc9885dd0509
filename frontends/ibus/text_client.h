// The session's view of one IBus input context: text and ranges from the surrounding text the
// client sends, insertions as delete-surrounding-text plus commit, marked text as an underlined
// preedit, the caret from the cursor location the client reports, secret input from the input
// purpose, and the hint as a one-row lookup table, which panels place at the caret. Every message
// costs a round through ibus-daemon, so only changes go out: a preedit or hint the client shows
// already is not sent again, nor hidden when nothing is shown.
//
// A client that gives no surrounding text (Chromium says it does, but sends none, and ignores
// delete-surrounding-text) gets its deletions as forwarded BackSpace keys instead. The client
// applies a forwarded key only after the commits and preedits that follow it (GTK queues it as a
// new event), so what follows the BackSpaces is held back until the client has had time to apply
// them, or until the next key or focus change, whichever comes first.
#pragma once

#include <ibus.h>

#include <optional>
#include <string>

#include "frontends/common/surrounding.h"
#include "platform/text_client.h"

namespace zelvan {

class IBusTextClient final : public VupaTextClient {
 public:
  explicit IBusTextClient(IBusEngine *engine) : engine_(engine) {}
  ~IBusTextClient() override;
  IBusTextClient(const IBusTextClient &) = delete;
  IBusTextClient &operator=(const IBusTextClient &) = delete;

  SurroundingText &surrounding() { return surrounding_; }
  void setCaret(Rect caret) { caret_ = caret; }
  // What ibus-daemon does with the visible preedit when the client resets or loses the focus.
  void setPreeditMode(IBusPreeditFocusMode mode) { preeditMode_ = mode; }
  // Whether the client acts on key events the engine forwards to it.
  void setTakesForwardedKeys(bool takes) { takesForwardedKeys_ = takes; }
  void setSecure(bool secure) { secure_ = secure; }

  // Whether the client was sent a commit, a deletion or a preedit since the key began. Such a
  // key, when it must also reach the application, has to be forwarded behind them. What was held
  // back behind forwarded BackSpaces goes out first.
  void beginKey() {
    sentDuringKey_ = false;
    sendHeld();
  }
  bool sentDuringKey() const { return sentDuringKey_; }
  // A field that gains the focus shows no preedit of the session.
  void forgetShownPreedit() { shownPreedit_ = {}; }
  bool showsPreedit() const { return shownPreedit_.visible; }

  // On reset and focus out the client (or ibus-daemon) commits a visible preedit by itself, since
  // the preedit is shown in commit mode. While the session commits its word at those moments, the
  // client is told nothing: the word would come twice, or land where the caret has moved to.
  // The record of the field still follows, and the text committed meanwhile is kept.
  class Silenced {
   public:
    explicit Silenced(IBusTextClient &client) : client_(client) {
      client_.sendHeld();
      client_.silent_ = true;
      client_.silencedText_.clear();
    }
    ~Silenced() { client_.silent_ = false; }
    Silenced(const Silenced &) = delete;
    Silenced &operator=(const Silenced &) = delete;

   private:
    IBusTextClient &client_;
  };

  // The text committed while the client was last silenced.
  const std::string &silencedText() const { return silencedText_; }

  void insertText(std::string_view text, VupaRange replacement) override;

  void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) override;
  // A preedit in clear mode: the client drops it instead of committing it when it loses focus.
  void showMessage(std::string_view text) override;
  VupaRange selectedRange() override { return surrounding_.selectedRange(); }
  VupaRange markedRange() override { return surrounding_.markedRange(); }
  std::optional<std::string> substring(VupaRange range) override {
    return surrounding_.substring(range);
  }
  bool canReplaceBeforeCaret() override { return takesForwardedKeys_ && !silent_; }
  void replaceBeforeCaret(std::size_t count, std::string_view text) override;
  Rect caretRect() override { return caret_; }
  bool isSecure() override { return secure_; }
  // Never silenced: the session hides its hint at focus out, while its commit there is silenced.
  void presentHint(std::string_view text, Rect anchor) override;

 private:
  // The preedit as the client shows it.
  struct Preedit {
    std::string text;
    guint caret = 0;
    bool visible = false;
    bool message = false;  // shown in clear mode, never committed by the client
    bool operator==(const Preedit &) const = default;
  };
  // Records the preedit in the field and shows it unless silenced.
  void setPreedit(std::string_view text, guint caret, bool message);
  void showPreedit(const Preedit &preedit);
  // Deletes around the cursor, then commits text, each only when there is something to send.
  void commit(std::string_view text, std::optional<SurroundingText::Deletion> deletion);
  // What goes to the client once it has applied the BackSpaces forwarded to it.
  struct Held {
    std::string text;
    Preedit preedit;
  };
  // Sends what was held back: its commit, then its preedit.
  void sendHeld();
  static gboolean sendHeldLater(gpointer self);

  IBusEngine *engine_;  // owns this client
  SurroundingText surrounding_;
  Rect caret_;
  bool secure_ = false;  // the field's purpose is a password or a PIN
  bool silent_ = false;
  std::string silencedText_;
  IBusPreeditFocusMode preeditMode_ = IBUS_ENGINE_PREEDIT_COMMIT;
  Preedit shownPreedit_;
  bool hintShown_ = false;
  bool sentDuringKey_ = false;
  bool takesForwardedKeys_ = true;
  std::optional<Held> held_;
  guint heldTimer_ = 0;
};

}  // namespace zelvan
