#include "voice/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "voice_testkit.h"

namespace zelvan {
namespace {

using test::tone;

struct Format {
  double rate;
  int channels;
};

// Upward crossings of zero per second, over the samples after the filter has settled.
double frequencyOf(const std::vector<float> &samples) {
  std::size_t from = 1000;
  int crossings = 0;
  for (std::size_t i = from + 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return crossings * 16000.0 / static_cast<double>(samples.size() - from);
}

class ResamplerFormats : public ::testing::TestWithParam<Format> {};

// A second of a 440 Hz tone, fed in capture-sized buffers (the last one short), comes out as
// about 16000 samples of the same tone, with no jump at any buffer edge.
TEST_P(ResamplerFormats, KeepsLengthAndPitchWithoutClicks) {
  const Format format = GetParam();
  const float amplitude = 0.3f;
  std::vector<float> input = tone(440, format.rate, format.channels, 1.0, amplitude);
  VupaResampler resampler(format.rate, format.channels);
  std::vector<float> out;
  const std::size_t step = 4096 * static_cast<std::size_t>(format.channels);
  for (std::size_t at = 0; at < input.size(); at += step) {
    std::size_t n = std::min(step, input.size() - at);
    std::vector<float> piece = resampler.convert(std::span(input).subspan(at, n));
    out.insert(out.end(), piece.begin(), piece.end());
  }
  // The filter holds back a few milliseconds for the next buffer, never more.
  EXPECT_LE(out.size(), 16000u);
  EXPECT_GE(out.size(), 15800u);
  EXPECT_NEAR(frequencyOf(out), 440, 3);
  // A sine changes by at most 2π·f/16000 of its amplitude per sample; a click is a bigger jump.
  const double maxStep = 2 * std::numbers::pi * 440 / 16000 * amplitude * 1.1;
  double peak = 0;
  for (std::size_t i = 1000; i < out.size(); ++i) {
    EXPECT_LE(std::abs(out[i] - out[i - 1]), maxStep) << "at sample " << i;
    peak = std::max(peak, static_cast<double>(std::abs(out[i])));
  }
  EXPECT_NEAR(peak, amplitude, 0.02);  // channels are averaged, not summed
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerFormats,
                         ::testing::Values(Format{8000, 1}, Format{8000, 2}, Format{22050, 1},
                                           Format{22050, 2}, Format{44100, 1}, Format{44100, 2},
                                           Format{48000, 1}, Format{48000, 2}),
                         [](const auto &info) {
                           return std::to_string(static_cast<int>(info.param.rate)) + "Hz" +
                                  std::to_string(info.param.channels) + "ch";
                         });

TEST(Resampler, DownMixesEveryChannel) {
  // The tone in the left channel only: the mix holds it at half its amplitude.
  std::vector<float> mono = tone(440, 48000, 1, 0.5);
  std::vector<float> stereo;
  for (float v : mono) {
    stereo.push_back(v);
    stereo.push_back(0);
  }
  VupaResampler resampler(48000, 2);
  std::vector<float> out = resampler.convert(stereo);
  float peak = 0;
  for (std::size_t i = 500; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
  EXPECT_NEAR(peak, 0.15, 0.01);
}

TEST(Resampler, RefusesFormatsItCannotConvert) {
  for (Format format : {Format{0, 1}, Format{-8000, 1}, Format{48000, 0}, Format{1, 1}}) {
    try {
      VupaResampler resampler(format.rate, format.channels);
      ADD_FAILURE() << format.rate << " Hz, " << format.channels << " channels was accepted";
    } catch (const VupaVoiceError &error) {
      EXPECT_EQ(error.message, "định dạng âm thanh không đổi được");
    }
  }
}

}  // namespace
}  // namespace zelvan
