/*
 * Tests the speech analysis functions on built sample buffers. It covers root mean square, the
 * silence gate on count and loudness, trimming to the span around loud frames, the mean token
 * log-probability, and the word filter that drops markup pieces and unsure text. Most checks are
 * parameterised tables, with cases sitting right on the thresholds. The runs helper builds buffers
 * from constant-amplitude stretches, laid out in the order given.
 */
#include "speech/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelvan::speech {
namespace {

// Samples made of runs of constant amplitude: {count, amplitude}, ...
std::vector<float> runs(std::initializer_list<std::pair<std::size_t, float>> parts) {
  std::vector<float> out;
  for (auto [count, value] : parts) out.insert(out.end(), count, value);
  return out;
}

TEST(SpeechAnalysis, RootMeanSquareIsOverAllSamples) {
  // An empty buffer must give exactly 0, not a division by zero.
  EXPECT_EQ(rootMeanSquare({}), 0.0);
  // Every square is 0.25, so the mean is 0.25 and its root 0.5; signs do not count.
  const std::vector<float> samples{0.5f, -0.5f, 0.5f, -0.5f};
  EXPECT_DOUBLE_EQ(rootMeanSquare(samples), 0.5);
}

struct GateCase {
  const char *name;
  std::size_t count;
  double rms;
  bool silence;
};
void PrintTo(const GateCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechSilenceGate : public testing::TestWithParam<GateCase> {};

TEST_P(SpeechSilenceGate, IsStrictOnLengthAndLoudness) {
  EXPECT_EQ(isSilence(GetParam().count, GetParam().rms), GetParam().silence);
}

// The gate needs at least 4000 samples and an RMS of at least 0.006. 3999 loud samples are still
// silence, while 4000 samples at exactly 0.006 are not, so both bounds count as speech when met.
INSTANTIATE_TEST_SUITE_P(Cases, SpeechSilenceGate,
                         testing::Values(GateCase{"empty", 0, 0.0, true},
                                         GateCase{"loud_but_3999", 3999, 0.5, true},
                                         GateCase{"exactly_4000_at_0_006", 4000, 0.006, false},
                                         GateCase{"just_below_0_006", 4000, 0.0059999, true},
                                         GateCase{"long_and_loud", 160000, 0.2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The span trimSilence must return, as a start sample and a sample count.
struct TrimCase {
  const char *name;
  std::vector<float> samples;
  std::size_t start;
  std::size_t length;
};
void PrintTo(const TrimCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(SpeechTrim, KeepsTheSpanAroundLoudFrames) {
  const TrimSpan span = trimSilence(GetParam().samples);
  EXPECT_EQ(span.start, GetParam().start);
  EXPECT_EQ(span.length, GetParam().length);
}

// The expected spans fit 320-sample frames, padded by 4000 samples before the first loud frame and
// 4800 after the last, then clamped to the buffer. Frame 5 ends at 1920, and 1920 + 4800 = 6720.
// In the middle case, 16000 − 4000 = 12000 and 19200 + 4800 = 24000. Buffers too short for a loud
// frame are kept whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechTrim,
    testing::Values(
        // Two seconds, loud only in frame 5: the floor is 0, so the threshold is 0.003.
        TrimCase{"two_seconds_frame_5", runs({{1600, 0}, {320, 0.5f}, {30080, 0}}), 0, 6720},
        TrimCase{"loud_in_the_middle", runs({{16000, 0}, {3200, 0.3f}, {16000, 0}}), 12000, 12000},
        TrimCase{"nothing_above_0_003", runs({{32000, 0.002f}}), 0, 32000},
        TrimCase{"shorter_than_960", runs({{959, 0.9f}}), 0, 959},
        // A loud trailing partial frame takes no part: no whole frame is loud, all is kept.
        TrimCase{"loud_partial_frame", runs({{960, 0}, {100, 0.9f}}), 0, 1060},
        // 31 frames: 29 quiet ones under two loud ones. p95 sits halfway between the 29th and
        // 30th sorted energies, so 0.03 frames stay above 5% of it but 0.02 frames do not.
        TrimCase{"p95_interpolated_keeps", runs({{29 * 320, 0.03f}, {640, 1.0f}}), 0, 9920},
        TrimCase{"p95_interpolated_drops", runs({{29 * 320, 0.02f}, {640, 1.0f}}), 5280, 4640}),
    [](const auto &info) { return std::string(info.param.name); });

// The mean of -0.2 and -0.6 is -0.4. A null array, a zero count or a negative count must each give
// 0.
TEST(SpeechAnalysis, MeanLogProbabilityNeedsTokensAndValues) {
  const float probs[] = {-0.2f, -0.6f};
  EXPECT_NEAR(meanLogProbability(probs, 2), -0.4, 1e-6);
  EXPECT_EQ(meanLogProbability(nullptr, 2), 0.0);
  EXPECT_EQ(meanLogProbability(probs, 0), 0.0);
  EXPECT_EQ(meanLogProbability(probs, -1), 0.0);
}

struct FilterCase {
  const char *name;
  const char *text;
  double conf;
  const char *words;
};
void PrintTo(const FilterCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(SpeechFilter, DropsMarkupPiecesAndDistrustedText) {
  EXPECT_EQ(filterWords(GetParam().text, GetParam().conf), GetParam().words);
}

// Confidence down to -1.5 keeps the words, and -1.6 drops them all. A piece holding < or > is
// dropped whole, so "a>b" and "c<d" go and only "e" remains. Any white space collapses to single
// spaces, and a NaN confidence keeps nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechFilter,
    testing::Values(FilterCase{"markup_dropped", "<unk> xin chào <blk>", -0.4, "xin chào"},
                    FilterCase{"too_unsure", "<unk> xin chào <blk>", -1.6, ""},
                    FilterCase{"at_the_limit", "xin chào", -1.5, "xin chào"},
                    FilterCase{"white_space_collapsed", " xin\t\tchào\r\nbạn  ", 0, "xin chào bạn"},
                    FilterCase{"bracket_inside_piece", "a>b c<d e", 0, "e"},
                    FilterCase{"not_a_number", "xin", std::nan(""), ""},
                    FilterCase{"empty", "", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::speech
