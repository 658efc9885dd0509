// Voice typing in a field: the voice hotkey, the status as marked text, the recognised text at
// the caret, cancelling, and a helper that hangs, dies or answers garbage while the user types on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/voice_flow.h"
#include "session_fixture.h"
#include "voice/voice_controller.h"
#include "voice_testkit.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::VoiceInstall;

// The status texts are compared byte for byte with the field's marked text.
constexpr const char *kListening = "🎙 đang nghe… (Control+Option+V: xong, Esc: huỷ)";
constexpr const char *kWorking = "⏳ đang chuyển thành chữ…";

// The hotkey named in kListening: Control+Option with key code 9.
const VupaKeyEvent kVoiceKey = VupaKeyEvent::keyDown(9, VupaMod::Control | VupaMod::Option, "\x16");

class VoiceFlowTest : public SessionTest {
 protected:
  // The fixture's voice is the shared one for the whole test. The destructor cancels it and drains
  // it before unsetting it, so no helper work from one test runs into the next.
  VoiceFlowTest() { VupaVoice::setShared(voice); }
  ~VoiceFlowTest() override {
    voice->cancel();
    voice->drain();
    VupaVoice::setShared(nullptr);
  }

  // The hotkey goes through send, so when the session lets it through, the field applies it like
  // any other key.
  bool pressVoiceKey() { return send(controller, field, kVoiceKey); }
  // Lets the helper answer and the main loop deliver.
  void settle() {
    // Both steps are needed: drain waits for the helper's answer, and runUntilIdle lets the main
    // loop deliver it to the field.
    voice->drain();
    loop->runUntilIdle();
  }
  // A helper that loads, then misbehaves on the first decode.
  void useBrokenHelper(const std::string &onDecode) {
    // The script reads the load request, answers it as successful, reads the first decode request,
    // then runs onDecode.
    std::string path = scripts.write(
        "helper", "#!/bin/sh\nread line\necho '{\"ok\":true}'\nread line\n" + onDecode + "\n");
    ::chmod(path.c_str(), 0700);
    // emplace destroys the previous ScopedEnv before setting the variable to the new script.
    helperProgram.emplace("ZELVAN_VOICE_HELPER", path);
  }

  VoiceInstall install;
  test::TempDir scripts;
  // Members are built in declaration order, so voice, declared last, is created after the helper,
  // text and audio replacements are in place, and it is destroyed first.
  std::optional<ScopedEnv> helperProgram{std::in_place, "ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN};
  // The fake recognition gives upper-case text. HotkeyTwiceTypesTheRecognisedTextAtTheCaret
  // expects it in the field as "Xin chào".
  ScopedEnv text{"ZELVAN_FAKE_TEXT", "XIN CHÀO"};
  // Each audio source the voice makes is a FixedSource of speech samples until the fixture ends.
  Replaceable<std::unique_ptr<VupaAudioSource>()>::Scoped source{
      VupaVoice::makeSource(),
      [] { return std::make_unique<test::FixedSource>(test::speechSamples()); }};
  std::shared_ptr<VupaVoice> voice = VupaVoice::create({2s, 2s});
};

TEST_F(VoiceFlowTest, HotkeyTwiceTypesTheRecognisedTextAtTheCaret) {
  // Telex keys: "ddi " commits "đi ", and "nhaf" stays composing until the hotkey commits it.
  type(controller, field, "ddi ");
  type(controller, field, "nhaf");  // a word in progress is committed first
  EXPECT_TRUE(pressVoiceKey());
  // The listening status sits as marked text at the caret, after the committed "đi nhà".
  EXPECT_EQ(field.text(), "đi nhà" + std::string(kListening));
  EXPECT_EQ(field.markedText(), kListening);
  EXPECT_EQ(voice->state(), VupaVoice::State::listening);
  EXPECT_TRUE(pressVoiceKey());
  EXPECT_EQ(field.markedText(), kWorking);
  settle();
  EXPECT_EQ(field.text(), "đi nhàXin chào");
  EXPECT_EQ(field.markedText(), "");
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
}

TEST_F(VoiceFlowTest, EscapeCancelsAndOtherKeysAreSwallowedWhileListening) {
  pressVoiceKey();
  // While listening, every key is consumed and nothing but the status reaches the field.
  EXPECT_TRUE(type(controller, field, "abc"));
  EXPECT_EQ(field.text(), kListening);
  EXPECT_TRUE(type(controller, field, "{escape}"));
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
  type(controller, field, "vieetj ");
  EXPECT_EQ(field.text(), "việt ");
}

TEST_F(VoiceFlowTest, AClickCancelsListeningAndReachesTheField) {
  pressVoiceKey();
  // The click is not consumed, so it reaches the field, yet it still ends listening.
  EXPECT_FALSE(type(controller, field, "{click}"));
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
  EXPECT_EQ(field.markedText(), "");
}

TEST_F(VoiceFlowTest, WithoutTheSpeechFilesANoteShowsForAWhile) {
  std::filesystem::remove(install.path("installed.txt"));
  pressVoiceKey();
  EXPECT_EQ(field.markedText(), "⚠ Chưa cài giọng nói: Cài đặt zelvan… > Cài giọng nói");
  // After 2400 ms the note still shows; 200 ms later it is gone and the field is empty.
  loop->advance(2400ms);
  EXPECT_NE(field.markedText(), "");
  loop->advance(200ms);
  EXPECT_EQ(field.text(), "");
}

TEST_F(VoiceFlowTest, TypingWhileTheHelperWorksGoesOnAndTheTextFollowsIt) {
  pressVoiceKey();
  pressVoiceKey();
  // Typing clears the working status. The result arrives later at the caret after "việt ".
  type(controller, field, "vieetj ");  // the working status gives way to typing
  EXPECT_EQ(field.text(), "việt ");
  settle();
  EXPECT_EQ(field.text(), "việt Xin chào");
}

TEST_F(VoiceFlowTest, AResultThatComesWhileAWordIsTypedFollowsTheWord) {
  pressVoiceKey();
  pressVoiceKey();
  type(controller, field, "vieet");
  settle();
  // While a word is composing, the result waits. It is inserted after the word once the space
  // commits it.
  EXPECT_EQ(field.text(), "viêt");
  EXPECT_EQ(field.markedText(), "viêt");
  type(controller, field, "j ");
  EXPECT_EQ(field.text(), "việt Xin chào");
  EXPECT_EQ(field.markedText(), "");
}

TEST_F(VoiceFlowTest, AResultAfterTheFieldLostFocusIsDropped) {
  pressVoiceKey();
  pressVoiceKey();
  // A result that arrives while the field is deactivated is dropped, and the field keeps working
  // once it is activated again.
  controller.deactivateServer(&field);
  settle();
  EXPECT_EQ(field.text(), "");
  controller.activateServer(&field);
  type(controller, field, "ddi ");
  EXPECT_EQ(field.text(), "đi ");
}

TEST_F(VoiceFlowTest, AFieldForSecretsGetsTheHotkeyAsTyped) {
  field.setSecure(true);
  // In a secure field the hotkey is not consumed and voice stays idle.
  EXPECT_FALSE(pressVoiceKey());
  EXPECT_EQ(voice->state(), VupaVoice::State::idle);
}

// However the helper fails, keys typed meanwhile come out at once, and the failure shows as a
// note when it is known.
TEST_F(VoiceFlowTest, ABrokenHelperNeverHoldsUpTyping) {
  struct Case {
    const char *what;
    const char *onDecode;
  };
  for (const Case &c : {Case{"hangs", "exec sleep 60"}, Case{"dies", "exit 3"},
                        Case{"answers garbage", "echo 'no json'; exec sleep 60"}}) {
    SCOPED_TRACE(c.what);
    useBrokenHelper(c.onDecode);
    // The previous case left text and a note behind, so each case starts from an empty, active
    // field.
    field.setText("");
    controller.activateServer(&field);
    pressVoiceKey();
    pressVoiceKey();
    auto started = std::chrono::steady_clock::now();
    type(controller, field, "tieengs vieetj ");
    EXPECT_EQ(field.text(), "tiếng việt ");
    // The 500 ms is real time: typing must not wait on a helper that sleeps for 60 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    settle();
    EXPECT_EQ(field.markedText(), "⚠ phần nhận giọng nói dừng giữa chừng");
    EXPECT_EQ(voice->state(), VupaVoice::State::idle);
    // Once the note time passes, only the typed text is left.
    loop->advance(VupaVoiceFlow::kNoteTime);
    EXPECT_EQ(field.text(), "tiếng việt ");
  }
}

TEST_F(VoiceFlowTest, TheMenuSaysWhetherVoiceIsReady) {
  EXPECT_EQ(controller.menu().voice, "Nói thành chữ: sẵn sàng (Control+Option+V)");
  // Removing one model file is enough to make the menu show voice as not installed, read afresh on
  // the next menu() call.
  std::filesystem::remove(install.path("model/tokens.txt"));
  EXPECT_EQ(controller.menu().voice, "Nói thành chữ: chưa cài (Cài đặt zelvan… > Cài giọng nói)");
}

}  // namespace
}  // namespace zelvan
