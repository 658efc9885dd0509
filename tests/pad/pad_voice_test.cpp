// Voice typing in the pad: Alt+Control+V from the terminal is the voice hotkey; the pad records
// from the test's own PulseAudio server, fed with espeak-ng speech, and the stand-in speech
// library's text arrives in the field through the GLib main loop the pad runs on.
#include <gtest/gtest.h>

#include <chrono>

#include "frontends/pad/app.h"
#include "host/settings.h"
#include "platform/defaults.h"
#include "private_pulse.h"
#include "voice_testkit.h"

namespace zelvan::pad {
namespace {

using namespace std::chrono_literals;

class PadVoiceTest : public ::testing::Test {
 protected:
  PadVoiceTest() {
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    VupaSettingsStore::registerDefaults();
  }
  ~PadVoiceTest() override { Defaults::setStandard(std::make_shared<MemoryDefaults>()); }

  void type(std::u32string_view keys) {
    for (char32_t c : keys) app.apply(inputForCharacter(c));
  }
  void pressVoiceKey() { app.apply(inputForCharacter(0x16, true)); }  // Escape, then Control+V

  test::VoiceInstall install;
  test::ScopedEnv helper{"ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN};
  test::ScopedEnv text{"ZELVAN_FAKE_TEXT", "xin chào các bạn"};
  test::PrivatePulse pulse;
  PadApp app;
};

TEST_F(PadVoiceTest, TheHotkeyRecordsFromTheSoundServerAndTypesTheText) {
  if (pulse.problem()) GTEST_SKIP() << *pulse.problem();
  std::string problem;
  auto speech = test::vietnameseSpeech("xin chào các bạn", problem);
  ASSERT_TRUE(speech) << problem;
  type(U"ddi ");
  pressVoiceKey();
  EXPECT_EQ(app.field().text(), "đi 🎙 đang nghe… (Control+Option+V: xong, Esc: huỷ)");
  pulse.speak(*speech);
  pulse.waitSpoken();
  pressVoiceKey();
  type(U"vieetj ");
  EXPECT_EQ(app.field().text(), "đi việt ");
  EXPECT_TRUE(zelvan::testing::runGlibUntil(
      [this] { return app.field().text() == "đi việt Xin chào các bạn"; }, 20s))
      << app.field().text();
  EXPECT_FALSE(app.field().marked().has_value());
  app.finish();
}

}  // namespace
}  // namespace zelvan::pad
