// Voice typing through a real ibus-daemon: the voice hotkey in a client field records (from the
// test's own PulseAudio server fed with espeak-ng speech, or from the test audio file), and the
// stand-in speech library's text arrives at the caret; keys typed while it works come out at once.
#include <gtest/gtest.h>

#include "field_client.h"
#include "private_ibus.h"
#include "private_pulse.h"
#include "voice_testkit.h"

namespace zelvan::test {
namespace {

constexpr guint kVoiceState = IBUS_CONTROL_MASK | IBUS_MOD1_MASK;

class VoiceThroughDaemon : public ::testing::Test {
 protected:
  // Starts the daemon once the environment that zelvan inherits is set.
  void startIBus() {
    ibus = std::make_unique<PrivateIBus>();
    ASSERT_TRUE(ibus->ok()) << ibus->error();
    field = std::make_unique<FieldClient>(ibus->bus());
    ASSERT_TRUE(field->ok()) << field->error();
  }

  // Types a word, presses the voice hotkey, lets speak() happen, presses it again and types on.
  void dictate(const std::function<void()> &speak) {
    field->type("ddi ");
    EXPECT_TRUE(field->press(IBUS_KEY_v, kVoiceState));
    ASSERT_TRUE(pollUntil([this] { return field->preedit().rfind("🎙 đang nghe", 0) == 0; }))
        << field->preedit();
    speak();
    EXPECT_TRUE(field->press(IBUS_KEY_v, kVoiceState));
    // The keys come out at once. The text comes when the helper answers: before the word when
    // it is quick, else after it, never inside it.
    field->type("vieetj ");
    EXPECT_NE(field->text().find("việt "), std::string::npos) << field->text();
    EXPECT_TRUE(pollUntil([this] {
      return field->text() == "đi việt Xin chào các bạn" ||
             field->text() == "đi Xin chào các bạnviệt ";
    })) << field->shown();
    EXPECT_EQ(field->preedit(), "");
  }

  VoiceInstall install;
  ScopedEnv helper{"ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN};
  ScopedEnv text{"ZELVAN_FAKE_TEXT", "xin chào các bạn"};
  std::unique_ptr<PrivateIBus> ibus;
  std::unique_ptr<FieldClient> field;
};

TEST_F(VoiceThroughDaemon, RecordsFromTheSoundServerAndTypesTheText) {
  PrivatePulse pulse;
  if (pulse.problem()) GTEST_SKIP() << *pulse.problem();
  std::string problem;
  auto speech = vietnameseSpeech("xin chào các bạn", problem);
  ASSERT_TRUE(speech) << problem;
  startIBus();
  dictate([&] {
    pulse.speak(*speech);
    pulse.waitSpoken();
  });
}

TEST_F(VoiceThroughDaemon, TheTestAudioFileStandsInForTheMicrophone) {
  ScopedEnv off("ZELVAN_VOICE_NO_MIC", "1");
  std::string problem;
  auto speech = vietnameseSpeech("xin chào các bạn", problem);
  ASSERT_TRUE(speech) << problem;
  std::string wav = install.path("speech.wav");
  std::vector<float> frames(speech->begin(), speech->end());
  for (float &f : frames) f /= 32768;
  ASSERT_TRUE(writeWav(wav, frames, PrivatePulse::kRate));
  ScopedEnv file("ZELVAN_VOICE_TEST_WAV", wav);
  startIBus();
  dictate([] {});
}

// The status is a message, not typed text: a field that commits its preedit by itself when it
// loses the focus drops it instead.
TEST_F(VoiceThroughDaemon, TheListeningStatusNeverEntersTheField) {
  ScopedEnv off("ZELVAN_VOICE_NO_MIC", "1");
  ScopedEnv file("ZELVAN_VOICE_TEST_WAV", install.path("missing.wav"));
  startIBus();
  field->type("ddi ");
  field->press(IBUS_KEY_v, kVoiceState);
  ASSERT_TRUE(pollUntil([this] { return !field->preedit().empty(); }));
  field->focusOut();
  field->focusIn();
  field->type("nhaf ");
  EXPECT_EQ(field->text(), "đi nhà ");
}

}  // namespace
}  // namespace zelvan::test
