// The typing session of one client field: decides for every key or mouse event whether it
// belongs to the application or to the input method, feeds typed characters to the engine and
// applies the engine's edits to the field, deleting only text it can confirm it inserted itself.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/engine.h"
#include "host/hotkeys.h"
#include "host/settings.h"
#include "host/tail.h"
#include "host/translation_flow.h"
#include "host/voice_flow.h"
#include "platform/key_event.h"
#include "platform/notification_center.h"
#include "platform/text_client.h"

namespace zelvan {

class VupaSession : public std::enable_shared_from_this<VupaSession> {
 public:
  // A session that follows the settings-changed and hotkeys-changed notifications for as long
  // as it lives.
  static std::shared_ptr<VupaSession> create();
  ~VupaSession();
  VupaSession(const VupaSession &) = delete;
  VupaSession &operator=(const VupaSession &) = delete;

  // The field gained focus (client may be null when the frontend has none to give); its client
  // becomes the focused client. The frontend keeps the client alive until it deactivates the
  // session or releases it.
  void activate(VupaTextClient *client);
  // The field lost focus: the composition is committed into it (or the last client).
  void deactivate(VupaTextClient *client);
  void commitComposition(VupaTextClient &client);
  // Whether the event was consumed; false lets it through to the application. A field that takes
  // secret input gets every event as typed.
  bool handle(const VupaKeyEvent &event, VupaTextClient &client);

  // Commits the composition; afterwards the client shows no marked text of this session.
  void flush(VupaTextClient &client);
  // Deletes n scalars before the caret (when confirmed) and inserts text there.
  void applyEdit(const std::string &text, int n, VupaTextClient &client);
  void showPreedit(const std::string &text, VupaTextClient &client);
  // Shows a message of the input method where marked text goes, never to be committed into the
  // field; an empty text clears what is shown.
  void showMessage(const std::string &text, VupaTextClient &client);
  void appendTail(const std::string &text) { tail_.append(text); }
  // Forgets the word in progress and the sentence context (text was inserted unseen by it);
  // the last word the engine committed counts for learning.
  void resetEngine();
  void reloadSettings();
  // Keeps the hint showing the engine's suggestion for this session; without a client it can
  // only hide it.
  void refreshHint(VupaTextClient *client);

  // The flows replaced text in the field: nothing is composed any more, and what stands before
  // the caret is no longer text this session typed.
  void forgetTyping();
  // The program changed the field under the word being composed (it emptied it, say): the word
  // goes with the text it belonged to, instead of going on in whatever the field holds now.
  void dropComposition(VupaTextClient &client);
  // The hint beside the caret now shows something other than the engine's suggestion.
  void forgetShownHint() { shownHint_.clear(); }
  VupaTranslationFlow &translation() { return translation_; }

  VupaTextClient *lastClient() const { return lastClient_; }
  const VupaSettings &settings() const { return settings_; }
  // The action's shortcut as of the latest change of the hotkeys or the settings.
  const VupaHotkey &hotkey(VupaHotkeys::Action action) const {
    return VupaHotkeys::of(hotkeys_, action);
  }
  const VupaTail &tail() const { return tail_; }
  const std::string &shownPreedit() const { return shownPreedit_; }
  const std::string &shownHint() const { return shownHint_; }
  // Whether the field takes secret input, as of the latest event.
  bool secureInput() const { return secure_; }
  VupaVoiceFlow &voiceFlow() { return voice_; }
  // The option bits the engine types with now; 0 without an engine.
  unsigned engineOptions() const { return engine_ ? engine_->options() : 0; }

 private:
  VupaSession() = default;
  void configureEngine();
  // The engine's learned tables may have changed: they are saved in time.
  void noteLearning();
  // The client of the latest activation or event, which is the focused one.
  void attach(VupaTextClient *client);
  // Gives up the focus of this session's client (or the given one), if it still has it.
  void detach(VupaTextClient *client);
  void checkSecureInput();
  bool letThrough(VupaTextClient &client);
  bool handleTyping(const VupaKeyEvent &event, VupaTextClient &client);
  // The consumed value when the key is the Vietnamese toggle or an application shortcut.
  std::optional<bool> handleShortcut(const VupaKeyEvent &event, VupaTextClient &client);
  bool handleDelete(VupaTextClient &client);
  bool typeCharacters(const std::u32string &scalars, VupaTextClient &client);
  void applyOutput(const VupaOutput &out, VupaTextClient &client);
  // Where the text to delete must end: the start of the marked text, else the caret.
  std::optional<std::pair<std::int64_t, std::int64_t>> compositionStart(VupaTextClient &client);
  bool confirmedReplacement(int n, VupaTextClient &client, VupaRange &range);
  // In a field that does not give its text: the last n scalars the session typed are known to
  // stand right before the caret (nothing since may have moved it), and the field can delete
  // them without positions.
  bool typedRightBeforeCaret(std::size_t n, VupaTextClient &client);
  // Suggestions are offered after a character the session can read, or, in a field that does
  // not give its text, after one it typed itself right before the caret.
  bool offersSuggestion(VupaTextClient &client);

  std::unique_ptr<VupaEngine> engine_;
  std::string shownPreedit_;
  std::string shownHint_;
  VupaTail tail_;
  VupaTextClient *lastClient_ = nullptr;
  VupaSettings settings_;
  VupaHotkeys::Set hotkeys_{};
  bool secure_ = false;
  // The engine committed a word whose use it counts at the next commit or reset.
  bool wordToCount_ = false;
  NotificationCenter::Token observer_;
  NotificationCenter::Token hotkeysObserver_;
  VupaTranslationFlow translation_{*this};
  VupaVoiceFlow voice_{*this};
};

}  // namespace zelvan
