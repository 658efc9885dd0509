// The microphone source against a real PulseAudio server started by the test, fed with
// Vietnamese speech through its pipe source: capture on its own thread, stop and cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "private_pulse.h"
#include "voice/mic_source.h"
#include "voice/voice_error.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using test::PrivatePulse;

double rms(const std::vector<float> &samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class MicCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (pulse.problem()) GTEST_SKIP() << *pulse.problem();
    std::string problem;
    auto made = test::vietnameseSpeech("xin chào các bạn", problem);
    ASSERT_TRUE(made) << problem;
    speech = std::move(*made);
  }

  double speechSeconds() const { return static_cast<double>(speech.size()) / PrivatePulse::kRate; }

  PrivatePulse pulse;
  std::vector<std::int16_t> speech;
};

TEST_F(MicCaptureTest, RecordsTheSpeechAsVoiceSamples) {
  VupaMicSource mic;
  mic.start();
  pulse.speak(speech);
  pulse.waitSpoken();
  std::this_thread::sleep_for(300ms);
  auto stopping = std::chrono::steady_clock::now();
  std::vector<float> samples = mic.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 500ms);
  // At least the speech, converted to 16 kHz, and loud enough to be more than silence.
  EXPECT_GE(static_cast<double>(samples.size()), speechSeconds() * 16000 * 0.9);
  EXPECT_GT(rms(samples), 0.01);
  EXPECT_TRUE(mic.stop().empty());
}

TEST_F(MicCaptureTest, CancelDiscardsWhatWasRecorded) {
  VupaMicSource mic;
  mic.start();
  pulse.speak(speech);
  std::this_thread::sleep_for(300ms);
  mic.cancel();  // while the speech is still coming in
  EXPECT_TRUE(mic.stop().empty());
  // The source can record again afterwards.
  mic.start();
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(mic.stop().empty());
}

TEST(MicWithoutMicrophone, AServerWithOnlyAnOutputHasNoMicrophone) {
  PrivatePulse pulse(false);
  if (pulse.problem()) GTEST_SKIP() << *pulse.problem();
  VupaMicSource mic;
  try {
    mic.start();
    ADD_FAILURE() << "the monitor of the output was taken for a microphone";
  } catch (const VupaVoiceError &error) {
    EXPECT_EQ(error.message, "không thấy micro nào");
  }
  EXPECT_TRUE(mic.stop().empty());
}

}  // namespace
}  // namespace zelvan
