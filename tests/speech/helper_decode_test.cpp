// The real helper program in server mode, decoding through the stand-in library.
#include <gmock/gmock.h>

#include "tests/speech/voice_helper.h"

namespace zelvan::speech::test {
namespace {

using testing::MatchesRegex;
using testing::StartsWith;

// Fixture that adds one decode round trip over the helper's pipes.
class HelperDecode : public VoiceHelperTest {
 protected:
  // Sends one decode request and returns its reply line.
  std::string decode(ChildProcess &helper, const std::vector<float> &samples) {
    // A request is the line "decode N" followed directly by floatBytes of the N samples.
    EXPECT_TRUE(
        helper.write("decode " + std::to_string(samples.size()) + "\n" + floatBytes(samples)));
    // A missing reply becomes fixed text, so the comparison fails with a message instead of
    // stopping the test.
    return helper.readLine().value_or("(no reply)");
  }
};

// Two seconds of silence except frame 5 (samples 1600 to 1919) at 0.5.
std::vector<float> twoSecondsLoudFrame5() {
  // With 320-sample frames, frame 5 starts at 1600; its 320 samples of 0.5 sum to 160.
  std::vector<float> samples(32000, 0.0f);
  std::fill(samples.begin() + 1600, samples.begin() + 1920, 0.5f);
  return samples;
}

// Both a bare command and one with no --model must print the usage line on standard error and exit
// with status 2.
TEST(HelperCommandLine, WithoutBothFoldersPrintsUsageAndExits2) {
  for (const std::vector<std::string> &argv :
       {std::vector<std::string>{ZELVAN_VOICE_BIN}, {ZELVAN_VOICE_BIN, "--lib", "x", "--once"}}) {
    ChildProcess helper(argv);
    EXPECT_EQ(helper.readErrorLine(),
              "usage: zelvanVoice --lib DIR --model DIR [--threads N] [--once FILE.wav ...]");
    EXPECT_EQ(helper.exitStatus(), 2);
  }
}

TEST_F(HelperDecode, LoadsTheTransducerOnceAndQuits) {
  // "ping" and "pingpong" must each get a load report, but the log must show a single create call,
  // so the model is loaded once and then reused.
  auto helper = start({}, {"--threads", "3"});
  ASSERT_TRUE(helper->write("ping\npingpong\nquit\n"));
  EXPECT_THAT(helper->readLine().value_or(""),
              MatchesRegex("\\{\"ok\":true,\"load_s\":[0-9]+\\.[0-9][0-9]\\}"));
  EXPECT_THAT(helper->readLine().value_or(""), StartsWith("{\"ok\":true,\"load_s\":"));
  EXPECT_EQ(helper->exitStatus(), 0);
  // Pins every configuration value passed to the library, including threads=3 from --threads.
  EXPECT_EQ(readFile(log()),
            "create encoder=" + temp / "model/encoder-a.int8.onnx" +
                " decoder=" + temp / "model/decoder-a.onnx" +
                " joiner=" + temp / "model/joiner-a.onnx" + " tokens=" + temp / "model/tokens.txt" +
                " threads=3 rate=16000 dim=80 provider=cpu type=transducer unit=cjkchar"
                " method=modified_beam_search paths=4 score=1.500000 lm=0.100000\n");
}

// A library reporting 2.0.2, and a library built without the decode function, must both be
// refused. The helper must still answer ping and decode with that error, then exit 0 once its
// input closes.
TEST_F(HelperDecode, RefusesAnotherLibraryVersionOrAMissingFunction) {
  const struct {
    std::string lib;
    std::vector<std::string> env;
    std::string error;
  } cases[] = {
      {ZELVAN_FAKE_SHERPA_DIR,
       {"ZELVAN_FAKE_VERSION=2.0.2"},
       "unsupported speech library version 2.0.2 (needs 2.0.3)"},
      {ZELVAN_FAKE_SHERPA_WITHOUT_DECODE_DIR,
       {},
       "speech library lacks SherpaOnnxDecodeOfflineStream"},
  };
  for (const auto &c : cases) {
    auto helper = start(c.env, {}, c.lib);
    ASSERT_TRUE(helper->write("ping\n"));
    EXPECT_EQ(helper->readLine(), "{\"ok\":false,\"error\":\"" + c.error + "\"}");
    EXPECT_EQ(decode(*helper, std::vector<float>(4000, 0.5f)),
              "{\"ok\":false,\"error\":\"" + c.error + "\"}");
    helper->closeInput();
    EXPECT_EQ(helper->exitStatus(), 0) << c.error;
  }
}

// Empty input and 3999 samples are silence and skip decoding, so stt_s is 0 and the words are
// empty. audio_s is samples over 16000: both 3999 and 4000 show as 0.25.
TEST_F(HelperDecode, SilenceGateIsStrict) {
  auto helper = start({"ZELVAN_FAKE_TEXT=xin chào", "ZELVAN_FAKE_LOGPROBS=-0.1"});
  EXPECT_EQ(decode(*helper, {}),
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.0000,\"silence\":true,"
            "\"audio_s\":0.00,\"stt_s\":0}");
  EXPECT_EQ(decode(*helper, std::vector<float>(3999, 0.5f)),
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.5000,\"silence\":true,"
            "\"audio_s\":0.25,\"stt_s\":0}");
  // 4000 samples at 0.006 pass the gate; the single log-probability -0.1 becomes conf -0.100.
  EXPECT_THAT(decode(*helper, std::vector<float>(4000, 0.006f)),
              MatchesRegex("\\{\"ok\":true,\"words\":\"xin chào\",\"conf\":-0.100,\"rms\":0.0060,"
                           "\"silence\":false,\"audio_s\":0.25,\"stt_s\":[0-9]+\\.[0-9]{3}\\}"));
  helper->closeInput();
  EXPECT_EQ(helper->exitStatus(), 0);
  // The library must receive all 4000 samples: 4000 × 0.006 = 24.
  EXPECT_THAT(readFile(log()),
              testing::HasSubstr("accept rate=16000 n=4000 sum=24.0000\ndecode\n"));
}

// The RMS is taken over all 32000 samples: sqrt(320 × 0.25 / 32000) = 0.05. With debugging on, the
// trim is reported on standard error. Only the kept 6720 samples reach the library, and they still
// sum to 160.
TEST_F(HelperDecode, TrimsToTheLoudPartAndSaysSoWhenDebugging) {
  auto helper = start({"ZELVAN_VOICE_DEBUG=1"});
  EXPECT_THAT(decode(*helper, twoSecondsLoudFrame5()),
              StartsWith("{\"ok\":true,\"words\":\"\",\"conf\":0.000,\"rms\":0.0500,"
                         "\"silence\":false,\"audio_s\":2.00,\"stt_s\":"));
  EXPECT_EQ(helper->readErrorLine(), "trim: start 0 length 6720 of 32000");
  helper->closeInput();
  EXPECT_EQ(helper->exitStatus(), 0);
  EXPECT_THAT(readFile(log()), testing::HasSubstr("accept rate=16000 n=6720 sum=160.0000\n"));
}

// Text and log-probabilities returned by the library, and the words and confidence the reply must
// carry.
struct WordsCase {
  const char *name;
  std::string text;
  std::string logProbs;
  std::string words;  // as written in the reply
  std::string conf;
};
void PrintTo(const WordsCase &c, std::ostream *os) {
  *os << c.name;
}

class HelperWords : public VoiceHelperTest, public testing::WithParamInterface<WordsCase> {};

TEST_P(HelperWords, AreFilteredByConfidenceAndEscaped) {
  const WordsCase &c = GetParam();
  auto helper = start({"ZELVAN_FAKE_TEXT=" + c.text, "ZELVAN_FAKE_LOGPROBS=" + c.logProbs});
  ASSERT_TRUE(helper->write("decode 32000\n" + floatBytes(twoSecondsLoudFrame5())));
  EXPECT_THAT(helper->readLine().value_or(""),
              StartsWith("{\"ok\":true,\"words\":\"" + c.words + "\",\"conf\":" + c.conf +
                         ",\"rms\":0.0500,\"silence\":false,"));
}

// Confidence is the mean log-probability: -1.2 and -2.0 average to -1.6, which is too unsure, so
// the words are dropped. With no tokens, confidence is 0 and markup-free words are kept. A quote
// or backslash must be escaped in the reply.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelperWords,
    testing::Values(WordsCase{"sure", "<unk> xin chào <blk>", "-0.4,-0.4", "xin chào", "-0.400"},
                    WordsCase{"unsure", "<unk> xin chào <blk>", "-1.2,-2.0", "", "-1.600"},
                    WordsCase{"no_tokens", "<unk> xin chào", "", "xin chào", "0.000"},
                    WordsCase{"quote_and_backslash", "nói \"a\\b\"", "-0.1", "nói \\\"a\\\\b\\\"",
                              "-0.100"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelperDecode, ErrorTextsAreEscaped) {
  auto helper = start({}, {}, temp / "lib\twith\"quote");
  ASSERT_TRUE(helper->write("ping\n"));
  EXPECT_THAT(helper->readLine().value_or(""),
              StartsWith("{\"ok\":false,\"error\":\"cannot load the speech library: " +
                         temp / "lib\\u0009with\\\"quote/libsherpa-onnx-c-api.so"));
}

struct BrokenCase {
  const char *name;
  std::string input;
  std::string error;
};
void PrintTo(const BrokenCase &c, std::ostream *os) {
  *os << c.name;
}

class HelperBrokenStream : public VoiceHelperTest,
                           public testing::WithParamInterface<BrokenCase> {};

// A malformed request ends the session: the helper gives one error reply, answers none of the
// later lines, and exits with status 1.
TEST_P(HelperBrokenStream, AnswersOnceAndExitsWithStatus1) {
  auto helper = start();
  ASSERT_TRUE(helper->write(GetParam().input));
  helper->closeInput();
  EXPECT_EQ(helper->readRest(), "{\"ok\":false,\"error\":\"" + GetParam().error + "\"}\n");
  EXPECT_EQ(helper->exitStatus(), 1);
}

// The short payload carries 3000 of the 4000 announced floats, so the input closes in the middle
// of the read.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelperBrokenStream,
    testing::Values(BrokenCase{"count_too_large", "decode 9600001\nping\n", "bad sample count"},
                    BrokenCase{"count_negative", "decode -5\nping\n", "bad sample count"},
                    BrokenCase{"payload_short",
                               "decode 4000\n" + floatBytes(std::vector<float>(3000, 0.5f)),
                               "short read"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::speech::test
