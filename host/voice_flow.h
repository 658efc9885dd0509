// Voice typing in a client field: the voice hotkey starts listening and, pressed again, has the
// recognised text typed at the caret; the status shows as marked text meanwhile. Escape cancels;
// other keys are swallowed while listening. The attempt itself is the voice controller's.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/key_event.h"
#include "platform/text_client.h"

namespace zelvan {

class VupaSession;
struct VupaVoiceResult;

class VupaVoiceFlow {
 public:
  static constexpr auto kNoteTime = std::chrono::milliseconds(2500);

  explicit VupaVoiceFlow(VupaSession &session) : session_(session) {}

  // The voice hotkey starts or finishes voice typing (not in a field for secret input); while
  // this session listens, keys are swallowed and Escape or a click cancels. Whether the event
  // is consumed, or none to let typing go on with it.
  std::optional<bool> handle(const VupaKeyEvent &event, VupaTextClient &client);
  // After every event: a result that waited for the word in progress is typed once it ends.
  void afterEvent(VupaTextClient &client);
  // The session lost its field or goes away: its attempt ends, whatever its state.
  void onDeactivate();
  // The composition is committed on the framework's request: listening ends.
  void onCommitComposition();
  // Whether this session's attempt is listening now.
  bool listening() const;
  bool statusShown() const { return statusShown_; }

 private:
  bool handleHotkey(const VupaKeyEvent &event, VupaTextClient &client);
  std::optional<bool> handleInProgress(const VupaKeyEvent &event, VupaTextClient &client);
  void cancelListening(VupaTextClient &client);
  void finish(VupaTextClient &client);
  void voiceDone(const VupaVoiceResult &result);
  void insert(const std::string &text, VupaTextClient &client);
  // A transient message as marked text, cleared after kNoteTime unless replaced.
  void showVoiceNote(const std::string &text, VupaTextClient &client);
  void showStatus(const std::string &text, VupaTextClient &client);
  void clearStatus(VupaTextClient &client);

  VupaSession &session_;
  bool statusShown_ = false;
  // A result that came while the user was typing a word; it follows the word.
  std::optional<std::string> pending_;
};

// The line of the input menu that says whether voice typing is ready and its hotkey.
std::string voiceMenuLine();

}  // namespace zelvan
