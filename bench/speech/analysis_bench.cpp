// Cost of the analysis that precedes every decode, over ten seconds of speech-like audio: the
// loudness sum behind the silence gate, the trimming (frame energies, one sort, the span), and
// both together as one request pays them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "speech/analysis.h"

namespace {

using namespace zelvan::speech;

// Ten seconds at 16 kHz: a second of room noise, eight seconds of voiced bursts with short pauses
// between them, and a second of noise again.
std::vector<float> tenSecondsOfSpeech() {
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.002f);
  std::vector<float> samples(std::size_t{10} * kSampleRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const bool voiced = t >= 1.0 && t < 9.0 && std::fmod(t, 0.5) < 0.35;
    const double voice =
        voiced ? 0.3 * std::sin(2 * M_PI * 180 * t) * std::sin(M_PI * std::fmod(t, 0.5) / 0.35) : 0;
    samples[i] = static_cast<float>(voice) + noise(random);
  }
  return samples;
}

const std::vector<float> &audio() {
  static const std::vector<float> samples = tenSecondsOfSpeech();
  return samples;
}

void BM_SilenceGate(benchmark::State &state) {
  for (auto _ : state) {
    const double rms = rootMeanSquare(audio());
    benchmark::DoNotOptimize(isSilence(audio().size(), rms));
  }
}
BENCHMARK(BM_SilenceGate)->Unit(benchmark::kMicrosecond);

void BM_Trim(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(trimSilence(audio()));
}
BENCHMARK(BM_Trim)->Unit(benchmark::kMicrosecond);

void BM_GateAndTrim(benchmark::State &state) {
  for (auto _ : state) {
    const double rms = rootMeanSquare(audio());
    if (!isSilence(audio().size(), rms)) benchmark::DoNotOptimize(trimSilence(audio()));
  }
}
BENCHMARK(BM_GateAndTrim)->Unit(benchmark::kMicrosecond);

}  // namespace
