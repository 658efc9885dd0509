// The command loop driven in process over an in-memory input, with a recogniser stand-in.
#include "speech/server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace zelvan::speech {
namespace {

// Counts each decode, computes the RMS of what it was given, and always answers "xin chào" with
// confidence -0.25.
class StubRecognizer final : public Recognizer {
 public:
  // Cleared in a test to make every command that needs the recogniser report the load error.
  bool isLoaded = true;
  std::vector<std::size_t> decoded;  // sample counts handed to decode()
  double lastRms = 0;

  bool loaded() const override { return isLoaded; }
  std::string loadError() const override { return "cannot load the speech library: gone"; }
  double loadSeconds() const override { return 1.5; }
  Recognition decode(std::span<const float> samples) override {
    decoded.push_back(samples.size());
    double sum = 0;
    for (float x : samples) sum += static_cast<double>(x) * x;
    // An empty span gives 0 rather than dividing zero by zero.
    lastRms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return {"xin chào", -0.25};
  }
};

// Builds count copies of value as raw native floats. memcpy avoids writing a float through a
// misaligned char pointer.
std::string samples(std::size_t count, float value) {
  std::string bytes(count * sizeof(float), '\0');
  for (std::size_t i = 0; i < count; ++i)
    std::memcpy(&bytes[i * sizeof value], &value, sizeof value);
  return bytes;
}

struct Served {
  int status;
  std::string replies;
};

// Runs the whole command loop over the input until quit, a fatal error or the end of input. It
// returns the exit status and every reply joined together.
Served serve(const std::string &input, StubRecognizer &recognizer) {
  MemorySource source(input);
  LineReader reader(source);
  StringSink out;
  const int status = runServer(reader, recognizer, out, nullptr);
  return {status, out.bytes()};
}

// 1.5 from loadSeconds, written with two decimals.
const std::string kReady = "{\"ok\":true,\"load_s\":1.50}\n";
const std::string kUnknown = "{\"ok\":false,\"error\":\"unknown command\"}\n";
const std::string kBadCount = "{\"ok\":false,\"error\":\"bad sample count\"}\n";
const std::string kShortRead = "{\"ok\":false,\"error\":\"short read\"}\n";
const std::string kSilence0 =
    "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.0000,\"silence\":true,\"audio_s\":0.00,"
    "\"stt_s\":0}\n";

struct ServeCase {
  const char *name;
  std::string input;
  int status;
  std::string replies;
};
void PrintTo(const ServeCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechServer : public testing::TestWithParam<ServeCase> {};

TEST_P(SpeechServer, AnswersEachCommandWithOneLine) {
  StubRecognizer recognizer;
  const Served run = serve(GetParam().input, recognizer);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.replies, GetParam().replies);
}

// Commands are matched by their leading letters with case kept: "pingpong" is a ping, "Ping" is
// not. "decode" needs a blank and a count, and text after the digits is ignored. The largest count
// is 9600000, ten minutes at 16 kHz. A bad count or a short payload gives one error line and
// status 1, and the ping after it is never answered. quit and end of input both give status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechServer,
    testing::Values(
        ServeCase{"ping", "ping\n", 0, kReady},
        ServeCase{"ping_with_more_letters", "pingpong\n", 0, kReady},
        ServeCase{"capital_ping", "Ping\n", 0, kUnknown},
        ServeCase{"decode_without_blank", "decode\n", 0, kUnknown},
        ServeCase{"empty_line", "\nping\n", 0, kUnknown + kReady},
        ServeCase{"last_line_without_feed", "ping", 0, kReady},
        ServeCase{"quit_ends_without_reply", "quit\nping\n", 0, ""},
        ServeCase{"end_of_input", "", 0, ""},
        // A line longer than a command is one command, not several.
        ServeCase{"overlong_line", "ping" + std::string(300, 'x') + "\nquit", 0, kReady},
        ServeCase{"zero_samples", "decode 0\nping\n", 0, kSilence0 + kReady},
        ServeCase{"blanks_and_trailing_text", "decode  \t0 samples\n", 0, kSilence0},
        ServeCase{"count_above_ten_minutes", "decode 9600001\nping\n", 1, kBadCount},
        ServeCase{"negative_count", "decode -1\nping\n", 1, kBadCount},
        ServeCase{"count_without_digits", "decode abc\nping\n", 1, kBadCount},
        ServeCase{"count_overflowing", "decode 99999999999999999999999\n", 1, kBadCount},
        ServeCase{"payload_cut_short", "decode 4000\n" + samples(3999, 0.5f), 1, kShortRead}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechServerDecode, GateComesBeforeTheLoadCheck) {
  StubRecognizer recognizer;
  recognizer.isLoaded = false;
  // 3999 samples, just under a quarter second at 16 kHz, are answered as silence before the load
  // check: rms 0.5 and 3999/16000 rounded to 0.25 s. The 4000-sample decode and then the ping both
  // get the load error. The status stays 0.
  const Served run = serve(
      "decode 3999\n" + samples(3999, 0.5f) + "decode 4000\n" + samples(4000, 0.5f) + "ping\n",
      recognizer);
  EXPECT_EQ(run.status, 0);
  const std::string error = "{\"ok\":false,\"error\":\"cannot load the speech library: gone\"}\n";
  EXPECT_EQ(run.replies,
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.5000,\"silence\":true,"
            "\"audio_s\":0.25,\"stt_s\":0}\n" +
                error + error);
  // The recogniser is never called: not for the short input, and not once loading has failed.
  EXPECT_TRUE(recognizer.decoded.empty());
}

TEST(SpeechServerDecode, DecodesTheTrimmedSamplesAndStaysInStep) {
  StubRecognizer recognizer;
  // 32000 samples: 1600 zeros, 320 at 0.5, then 30080 zeros.
  std::string payload = samples(1600, 0) + samples(320, 0.5f) + samples(30080, 0);
  const Served run = serve("decode 32000\n" + payload + "ping\n", recognizer);
  EXPECT_EQ(run.status, 0);
  // The decoder gets 6720 of the 32000 samples, so most of the silent tail is cut before decoding.
  EXPECT_EQ(recognizer.decoded, std::vector<std::size_t>{6720});
  // rms is taken over all 32000 samples: sqrt(320 × 0.25 / 32000) = 0.05. audio_s is the full
  // 32000/16000 = 2.00.
  EXPECT_TRUE(run.replies.starts_with(
      "{\"ok\":true,\"words\":\"xin chào\",\"conf\":-0.250,\"rms\":0.0500,\"silence\":false,"
      "\"audio_s\":2.00,\"stt_s\":"))
      << run.replies;
  // The ready line right after shows the reader stayed in step with the payload.
  EXPECT_TRUE(run.replies.ends_with("}\n" + kReady)) << run.replies;
}

TEST(SpeechServerDecode, SamplesThatAreNotNumbersCountAsZero) {
  StubRecognizer recognizer;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 8000 samples pass the length gate, yet NaN and infinity count as zero, so rms is 0 and the
  // reply is silence over 0.50 s.
  const Served run = serve("decode 8000\n" + samples(4000, nan) + samples(4000, inf), recognizer);
  EXPECT_EQ(run.replies,
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.0000,\"silence\":true,"
            "\"audio_s\":0.50,\"stt_s\":0}\n");
}

TEST(SpeechServerDecode, AcceptsExactlyTenMinutes) {
  StubRecognizer recognizer;
  // Exactly the largest count is accepted: all-zero audio gives a silence reply of 600.00 s.
  const Served run = serve("decode 9600000\n" + samples(9'600'000, 0), recognizer);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.replies,
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.0000,\"silence\":true,"
            "\"audio_s\":600.00,\"stt_s\":0}\n");
}

}  // namespace
}  // namespace zelvan::speech
