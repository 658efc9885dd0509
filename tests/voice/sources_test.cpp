/*
 * Tests the WAV file source, the microphone source when it has no usable sound server, and how
 * makeDefaultSource chooses from environment variables. startError turns a failed start into its
 * message, and every test checks that stop afterwards returns nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "voice/mic_source.h"
#include "voice/wav_source.h"
#include "voice_testkit.h"

namespace zelvan {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::tone;

// Wraps test::writeWav in an EXPECT so that a failed write is reported with its path. It returns
// the path so the call can go straight into a source constructor.
std::string writeWav(const TempDir &dir, const std::string &name, const std::vector<float> &frames,
                     int rate, int channels) {
  std::string path = dir / name;
  EXPECT_TRUE(test::writeWav(path, frames, rate, channels)) << path;
  return path;
}

// An empty string means start succeeded. Only VupaVoiceError is caught, so any other exception
// fails the test.
std::string startError(VupaAudioSource &source) {
  try {
    source.start();
  } catch (const VupaVoiceError &error) {
    return error.message;
  }
  return "";
}

TEST(WavSource, TakesSixteenKilohertzMonoAsItIs) {
  TempDir dir;
  std::vector<float> frames = {0.0f, 0.5f, -0.5f, 0.25f};
  VupaWavSource source(writeWav(dir, "mono.wav", frames, 16000, 1));
  source.start();
  EXPECT_EQ(source.stop(), frames);
  EXPECT_TRUE(source.stop().empty());  // the source is left empty
}

TEST(WavSource, MixesDownAndResamplesOtherFormats) {
  TempDir dir;
  VupaWavSource source(writeWav(dir, "stereo.wav", tone(440, 44100, 2, 2.0), 44100, 2));
  source.start();
  std::vector<float> samples = source.stop();
  // Two seconds at 44100 Hz should become 2 × 16000 = 32000 mono samples. The 200 of slack allows
  // for what the resampler holds back.
  EXPECT_NEAR(static_cast<double>(samples.size()), 32000, 200);
}

TEST(WavSource, ReportsFilesItCannotRead) {
  TempDir dir;
  std::string notAudio = dir.write("text.wav", "RIFF but not really a wave file");
  ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;  // a part of the message
  };
  // An empty expected part is found in any message, so the fake RIFF case only requires some
  // error. The missing file expects the system's error text inside the message.
  for (const Case &c :
       {Case{dir / "missing.wav", "No such file or directory"},
        Case{dir.path(), "không đọc được tệp âm thanh"},
        Case{dir / "fifo.wav", "không đọc được tệp âm thanh"}, Case{notAudio, ""}}) {
    VupaWavSource source(c.path);
    std::string error = startError(source);
    EXPECT_FALSE(error.empty()) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(source.stop().empty());
  }
}

TEST(MicSource, TheTestSwitchKeepsTheMicrophoneOff) {
  // PULSE_SERVER points at a socket that does not exist, so a switch that was ignored would
  // produce the no-server message instead of this one.
  ScopedEnv off("ZELVAN_VOICE_NO_MIC", "1");
  ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/zelvan-test");
  VupaMicSource mic;
  EXPECT_EQ(startError(mic), "micro bị tắt trong lúc test");
  EXPECT_TRUE(mic.stop().empty());
}

TEST(MicSource, WithoutASoundServerSaysSoAndStopsCleanly) {
  // Any other value of the switch has no effect: the microphone is tried, and no server answers.
  ScopedEnv other("ZELVAN_VOICE_NO_MIC", "0");
  ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/zelvan-test");
  VupaMicSource mic;
  // rfind(prefix, 0) == 0 is a prefix check. The rest of the message carries the server's reason.
  EXPECT_EQ(startError(mic).rfind("không mở được micro (", 0), 0u);
  EXPECT_TRUE(mic.stop().empty());
  // cancel after stop, on a microphone that never started, must still return normally.
  mic.cancel();
}

TEST(DefaultSource, TheTestFileReplacesTheMicrophone) {
  TempDir dir;
  std::vector<float> frames = {0.5f, 0.25f};
  ScopedEnv wav("ZELVAN_VOICE_TEST_WAV", writeWav(dir, "test.wav", frames, 16000, 1));
  // The microphone switch is also off, so the samples can only come from the test WAV file.
  ScopedEnv off("ZELVAN_VOICE_NO_MIC", "1");
  auto source = makeDefaultSource();
  source->start();
  EXPECT_EQ(source->stop(), frames);
}

}  // namespace
}  // namespace zelvan
