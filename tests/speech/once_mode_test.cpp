// The real helper program in once mode on WAV files written by the tests, and on speech made by
// espeak-ng.
#include <gmock/gmock.h>

#include <cmath>

#include "speech/wav.h"
#include "tests/speech/voice_helper.h"
#include "tests/speech/wav_fixture.h"

namespace zelvan::speech::test {
namespace {

using testing::MatchesRegex;
using testing::StartsWith;

// Compared exactly, with no line feed. A missing file and a malformed one get this same reply.
const std::string kUnreadable = "{\"ok\":false,\"error\":\"cannot read the wav file\"}";

// A recognised reply (the stand-in library's words are empty) for the given audio length.
std::string recognised(const std::string &rms, const std::string &audioSeconds) {
  // Builds a regex, so the braces are escaped. stt_s varies with decoding time and is matched as
  // any number with three decimals.
  return "\\{\"ok\":true,\"words\":\"\",\"conf\":0.000,\"rms\":" + rms +
         ",\"silence\":false,\"audio_s\":" + audioSeconds + ",\"stt_s\":[0-9]+\\.[0-9]{3}\\}";
}

class OnceMode : public VoiceHelperTest {};

TEST_F(OnceMode, AnswersEveryFileInOrder) {
  // One second of interleaved stereo at 44.1 kHz: 44100 left and right pairs.
  std::vector<int16_t> stereo(std::size_t{2} * 44100);
  for (std::size_t i = 0; i < stereo.size(); i += 2) stereo[i] = 16384;  // left 0.5, right 0
  // Replies come in this order. The header-only, 8-bit, data-before-fmt and missing files are
  // unreadable. The stereo file averages to 0.25 per sample, giving rms 0.2500 over 1.00 s. The
  // one-byte data chunk yields zero samples but is still decoded, with 0.00 s. The quiet file has
  // 8000 samples of 60/32768, about 0.00183, so rms 0.0018 over 0.50 s.
  const std::vector<std::string> files{
      temp.write("header_only.wav", wavFile(1, 16000, {})),
      temp.write("eight_bit.wav", riff(fmtChunk(1, 16000, 8) + chunk("data", "abcdefgh"))),
      temp.write("data_first.wav", riff(dataChunk({1, 2, 3, 4}) + fmtChunk(1, 16000, 16))),
      temp.write("stereo_44k.wav", wavFile(2, 44100, stereo)),
      temp.write("under_a_frame.wav", riff(fmtChunk(1, 16000, 16) + chunk("data", "x"))),
      temp.write("quiet.wav", wavFile(1, 16000, std::vector<int16_t>(8000, 60))),
      temp / "missing.wav",
  };
  std::vector<std::string> args{"--once"};
  args.insert(args.end(), files.begin(), files.end());
  // The debug variable makes the helper write the trim lines read from stderr below.
  auto helper = start({"ZELVAN_VOICE_DEBUG=1"}, args);
  EXPECT_EQ(helper->readLine(), kUnreadable);
  EXPECT_EQ(helper->readLine(), kUnreadable);
  EXPECT_EQ(helper->readLine(), kUnreadable);
  EXPECT_THAT(helper->readLine().value_or(""), MatchesRegex(recognised("0.2500", "1.00")));
  EXPECT_THAT(helper->readLine().value_or(""), MatchesRegex(recognised("0.0000", "0.00")));
  // No gate in once mode: quiet audio is decoded, and whole, since no frame stands out.
  EXPECT_THAT(helper->readLine().value_or(""), MatchesRegex(recognised("0.0018", "0.50")));
  EXPECT_EQ(helper->readLine(), kUnreadable);
  // Unreadable files only change their own reply; the exit status stays 0.
  EXPECT_EQ(helper->exitStatus(), 0);
  // There is one trim line for each decoded file only, and each keeps its whole length.
  EXPECT_EQ(helper->readErrorLine(), "trim: start 0 length 16000 of 16000");
  EXPECT_EQ(helper->readErrorLine(), "trim: start 0 length 0 of 0");
  EXPECT_EQ(helper->readErrorLine(), "trim: start 0 length 8000 of 8000");
  // The text before the first accept is skipped. Each decoded file gives one accept at 16000 Hz
  // followed by a decode. The sums are of the samples: 16000 × 0.25 = 4000 and 8000 × 60/32768 ≈
  // 14.6484.
  EXPECT_EQ(readFile(log()).substr(readFile(log()).find("accept")),
            "accept rate=16000 n=16000 sum=4000.0000\ndecode\n"
            "accept rate=16000 n=0 sum=0.0000\ndecode\n"
            "accept rate=16000 n=8000 sum=14.6484\ndecode\n");
}

// The library folder does not exist, so loading fails; the first file gets the load error and the
// helper exits with 1.
TEST_F(OnceMode, ExitsWith1WhenNothingLoaded) {
  auto helper = start({}, {"--once", temp.write("a.wav", wavFile(1, 16000, {1, 2, 3}))},
                      temp / "no-library-here");
  EXPECT_THAT(helper->readLine().value_or(""),
              StartsWith("{\"ok\":false,\"error\":\"cannot load the speech library: "));
  EXPECT_EQ(helper->exitStatus(), 1);
}

// Vietnamese speech synthesised by espeak-ng: a real recording's shape (22.05 kHz, pauses around
// the words) through reading, resampling, trimming and the server's gate.
class SpokenAudio : public VoiceHelperTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so the model folder exists before the helper starts.
    VoiceHelperTest::SetUp();
    wav = temp / "spoken.wav";
    ChildProcess espeak({"espeak-ng", "-v", "vi", "-w", wav, "xin chào, hôm nay trời đẹp quá"});
    // GTEST_SKIP in SetUp skips the test body as well.
    if (!espeak.started() || espeak.exitStatus() != 0) GTEST_SKIP() << "espeak-ng is not installed";
  }
  std::string wav;
};

TEST_F(SpokenAudio, IsTrimmedAndDecodedInBothModes) {
  const std::string bytes = readFile(wav);
  const auto parsed =
      parseWav({reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()});
  ASSERT_TRUE(parsed);
  // Integer arithmetic floors the length: 22050 frames at 22050 Hz give 16000.
  const std::size_t expected = parsed->mono.size() * 16000 / parsed->sampleRate;
  const auto samples = readWav16k(wav);
  ASSERT_TRUE(samples);
  ASSERT_EQ(samples->size(), expected);

  // The words the library returns come from ZELVAN_FAKE_TEXT, so the reply can be matched exactly.
  auto once = start({"ZELVAN_VOICE_DEBUG=1", "ZELVAN_FAKE_TEXT=xin chào"}, {"--once", wav});
  EXPECT_THAT(once->readLine().value_or(""), StartsWith("{\"ok\":true,\"words\":\"xin chào\","));
  const std::string trim = once->readErrorLine().value_or("");
  std::size_t first = 0, length = 0, total = 0;
  // All three numbers must parse; otherwise the raw trim line is printed with the failure.
  ASSERT_EQ(std::sscanf(trim.c_str(), "trim: start %zu length %zu of %zu", &first, &length, &total),
            3)
      << trim;
  EXPECT_EQ(total, expected);
  EXPECT_GT(length, expected / 2);  // the speech itself is kept
  EXPECT_LE(first + length, total);
  EXPECT_EQ(once->exitStatus(), 0);

  // Server mode: the command line gives the sample count, then the raw floats follow on the same
  // stream.
  auto server = start({"ZELVAN_FAKE_TEXT=xin chào"});
  ASSERT_TRUE(
      server->write("decode " + std::to_string(samples->size()) + "\n" + floatBytes(*samples)));
  const std::string reply = server->readLine().value_or("");
  EXPECT_THAT(reply, StartsWith("{\"ok\":true,\"words\":\"xin chào\",\"conf\":0.000,"));
  // The spoken audio passes the server's gate and is not reported as silence.
  EXPECT_THAT(reply, testing::HasSubstr("\"silence\":false"));
}

}  // namespace
}  // namespace zelvan::speech::test
