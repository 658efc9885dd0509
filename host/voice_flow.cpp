/*
 * Runs voice typing for one session on top of the shared voice controller: handle() first lets the
 * voice hotkey start or finish an attempt, then handleInProgress() swallows keys while listening
 * and cancels on Escape or a non-key-down event. finish() stops listening and the controller's
 * completion reaches voiceDone() through a weak session pointer. The recognised text is typed at
 * once, or kept in pending_ while a word is being composed and typed by afterEvent() once the
 * marked text is empty. statusShown_ records whether the flow's own status occupies the marked
 * text, so only that status is cleared.
 */
#include "host/voice_flow.h"

#include "host/hotkeys.h"
#include "host/session.h"
#include "install/voice_files.h"
#include "platform/main_loop.h"
#include "voice/voice_controller.h"

namespace zelvan {
namespace {

constexpr const char *kWorking = "⏳ đang chuyển thành chữ…";

std::string hotkeyName() {
  return VupaHotkeys::displayName(VupaHotkeys::hotkey(VupaHotkeys::Action::voice));
}

std::string listeningStatus() {
  return "🎙 đang nghe… (" + hotkeyName() + ": xong, Esc: huỷ)";
}

}  // namespace

bool VupaVoiceFlow::listening() const {
  VupaVoice &voice = VupaVoice::shared();
  return voice.ownedBy(&session_) && voice.state() == VupaVoice::State::listening;
}

std::optional<bool> VupaVoiceFlow::handle(const VupaKeyEvent &event, VupaTextClient &client) {
  // In a secure field the hotkey is not acted on, but a listening attempt still swallows keys
  // below.
  if (!session_.secureInput() && handleHotkey(event, client)) return true;
  return handleInProgress(event, client);
}

bool VupaVoiceFlow::handleHotkey(const VupaKeyEvent &event, VupaTextClient &client) {
  if (!VupaHotkeys::matches(event, session_.hotkey(VupaHotkeys::Action::voice))) return false;
  VupaVoice &voice = VupaVoice::shared();
  if (listening()) {
    finish(client);
  } else if (voice.state() != VupaVoice::State::busy) {
    session_.flush(client);
    // start() returns a message only on failure; that is shown as a timed note, otherwise the
    // listening status stays until replaced.
    if (auto message = voice.start(session_.weak_from_this())) {
      showVoiceNote(*message, client);
    } else {
      showStatus(listeningStatus(), client);
    }
  }
  return true;
}

void VupaVoiceFlow::finish(VupaTextClient &client) {
  showStatus(kWorking, client);
  std::weak_ptr<VupaSession> weak = session_.weak_from_this();
  VupaVoice::shared().stop([weak](const VupaVoiceResult &result) {
    if (auto session = weak.lock()) session->voiceFlow().voiceDone(result);
  });
}

std::optional<bool> VupaVoiceFlow::handleInProgress(const VupaKeyEvent &event,
                                                    VupaTextClient &client) {
  if (listening()) {
    // A non-key-down event, or Escape, cancels; key downs are swallowed while listening, other
    // events go on to the status check.
    if (!event.isKeyDown || event.keyCode == VupaKey::Escape) cancelListening(client);
    if (event.isKeyDown) return true;
  }
  if (statusShown_ && event.isKeyDown) clearStatus(client);
  return std::nullopt;
}

void VupaVoiceFlow::cancelListening(VupaTextClient &client) {
  VupaVoice::shared().cancel();
  if (statusShown_) clearStatus(client);
}

void VupaVoiceFlow::onDeactivate() {
  if (VupaVoice::shared().ownedBy(&session_)) VupaVoice::shared().cancel();
  // The field has gone, so the status is only forgotten, not cleared from a client.
  statusShown_ = false;
  pending_.reset();  // the field the text was meant for has gone
}

void VupaVoiceFlow::onCommitComposition() {
  if (listening()) VupaVoice::shared().cancel();
  statusShown_ = false;
}

void VupaVoiceFlow::voiceDone(const VupaVoiceResult &result) {
  VupaTextClient *client = session_.lastClient();
  // Without a client the result is lost; it is not kept in pending_.
  if (client == nullptr) return;
  if (statusShown_) clearStatus(*client);
  if (result.error) {
    showVoiceNote("⚠ " + *result.error, *client);
    return;
  }
  if (result.text.empty()) return;
  // The user typed on while the helper worked: cutting the word in progress in two would spoil
  // it, so the text waits until the word ends.
  if (!session_.shownPreedit().empty()) {
    pending_ = result.text;
    return;
  }
  insert(result.text, *client);
}

void VupaVoiceFlow::afterEvent(VupaTextClient &client) {
  if (pending_ && session_.shownPreedit().empty()) insert(*std::exchange(pending_, {}), client);
}

void VupaVoiceFlow::insert(const std::string &text, VupaTextClient &client) {
  // A field that turned to secret input meanwhile gets no dictated text.
  if (session_.secureInput()) return;
  session_.flush(client);
  // Typed through the session after flushing its composition, then the engine is reset so the
  // dictated text does not join the next word.
  session_.applyEdit(text, 0, client);
  session_.resetEngine();
}

void VupaVoiceFlow::showStatus(const std::string &text, VupaTextClient &client) {
  session_.showMessage(text, client);
  statusShown_ = !text.empty();
}

void VupaVoiceFlow::clearStatus(VupaTextClient &client) {
  session_.showPreedit("", client);
  statusShown_ = false;
}

void VupaVoiceFlow::showVoiceNote(const std::string &text, VupaTextClient &client) {
  showStatus(text, client);
  std::weak_ptr<VupaSession> weak = session_.weak_from_this();
  VupaTextClient *noted = &client;
  // The text and client pointer are captured so the timer clears only the note it set, in the same
  // field.
  MainLoop::shared().postAfter(kNoteTime, [weak, text, noted] {
    auto session = weak.lock();
    if (!session) return;
    VupaVoiceFlow &flow = session->voiceFlow();
    // The client may have gone with a focus change; only the field that still shows the note
    // is cleared.
    if (flow.statusShown_ && session->shownPreedit() == text && session->lastClient() == noted) {
      flow.clearStatus(*noted);
    }
  });
}

std::string voiceMenuLine() {
  if (!VupaVoiceFiles::isInstalled()) {
    return "Nói thành chữ: chưa cài (Cài đặt zelvan… > Cài giọng nói)";
  }
  return "Nói thành chữ: sẵn sàng (" + hotkeyName() + ")";
}

}  // namespace zelvan
