/*
 * Checks the exact reply lines the speech helper writes. appendJsonString quotes text, and the
 * reply builders format each figure with a fixed number of decimals. Figures that are not finite
 * become zero, and every reply ends with a single line feed however long its numbers are.
 */
#include "speech/reply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvan::speech {
namespace {

struct EscapeCase {
  const char *name;
  std::string text;
  std::string json;
};
void PrintTo(const EscapeCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechJsonString : public testing::TestWithParam<EscapeCase> {};

TEST_P(SpeechJsonString, EscapesQuoteBackslashAndControlBytesOnly) {
  std::string out;
  // out starts empty, so after the call it holds just the quoted string.
  appendJsonString(out, GetParam().text);
  EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechJsonString,
    testing::Values(
        EscapeCase{"plain", "xin chao", "\"xin chao\""}, EscapeCase{"quote", "a\"b", "\"a\\\"b\""},
        EscapeCase{"backslash", "a\\b", "\"a\\\\b\""}, EscapeCase{"tab", "a\tb", "\"a\\u0009b\""},
        EscapeCase{"control_range", "\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        EscapeCase{"vietnamese_raw", "tiếng Việt", "\"tiếng Việt\""},
        EscapeCase{"bad_bytes_replaced", "vi\xE1\xBB\xFF!", "\"vi\uFFFD\uFFFD\uFFFD!\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechReply, LinesHaveTheirExactForms) {
  // load_s has two decimals: 1.234 becomes 1.23.
  EXPECT_EQ(readyReply(1.234), "{\"ok\":true,\"load_s\":1.23}\n");
  EXPECT_EQ(errorReply("short read"), "{\"ok\":false,\"error\":\"short read\"}\n");
  // In the silence reply, conf and stt_s are a bare 0, while rms has four decimals and audio_s
  // two.
  EXPECT_EQ(silenceReply(0, 0),
            "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":0.0000,\"silence\":true,"
            "\"audio_s\":0.00,\"stt_s\":0}\n");
  // Fields are words, conf, rms, audio seconds and decode seconds. Three decimals for conf
  // (-0.412), four for rms (0.0679), two for audio_s (2.00) and three for stt_s (0.046).
  EXPECT_EQ(recognisedReply({"xin \"chào\"", -0.41234, 0.06789, 2.0, 0.0456}),
            "{\"ok\":true,\"words\":\"xin \\\"chào\\\"\",\"conf\":-0.412,\"rms\":0.0679,"
            "\"silence\":false,\"audio_s\":2.00,\"stt_s\":0.046}\n");
}

TEST(SpeechReply, FiguresThatAreNotFiniteStayValidJson) {
  const double inf = std::numeric_limits<double>::infinity();
  // -inf and NaN become zero with the usual number of decimals, so the JSON stays valid.
  EXPECT_EQ(recognisedReply({"", -inf, std::nan(""), 1.0, 0.0}),
            "{\"ok\":true,\"words\":\"\",\"conf\":0.000,\"rms\":0.0000,\"silence\":false,"
            "\"audio_s\":1.00,\"stt_s\":0.000}\n");
}

// Figures of any size are written whole, and every reply keeps its line feed.
TEST(SpeechReply, ExtremeFiguresAreWrittenWholeWithTheLineFeed) {
  // 1e300 written in fixed notation has 301 digits, so each reply exceeds 300 bytes. Its only line
  // feed must still be last, after the closing brace.
  const double huge = 1e300;
  for (const std::string &reply : {silenceReply(huge, huge), readyReply(huge),
                                   recognisedReply({"", -huge, huge, huge, huge})}) {
    EXPECT_GT(reply.size(), 300u);
    EXPECT_EQ(reply.find('\n'), reply.size() - 1) << reply;
    EXPECT_EQ(reply[reply.size() - 2], '}') << reply;
  }
}

}  // namespace
}  // namespace zelvan::speech
