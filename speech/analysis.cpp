/*
 * Computes loudness, the silence gate, the trim span and the word filter for 16 kHz float samples.
 * trimSilence cuts the samples into whole 320-sample frames and takes each frame's RMS. It sets a
 * threshold at 5% of the 95th-percentile frame energy, but not below 0.003, and keeps the range
 * from the first to the last frame above it, widened by spanAround. Samples after the last whole
 * frame get no energy of their own, but the tail can still cover them.
 */
#include "speech/analysis.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace zelvan::speech {
namespace {

constexpr std::size_t kFrame = 320;           // 20 ms
constexpr std::size_t kMinTrimSamples = 960;  // three frames
constexpr std::size_t kLeadIn = 4000;         // 250 ms before the first loud frame
// 320 samples for the loud frame itself plus 4800 samples, which is 300 ms at 16 kHz.
constexpr std::size_t kTail = 5120;           // one frame and 300 ms after the last one
constexpr double kFloorShare = 0.05;
constexpr double kMinThreshold = 0.003;

double frameEnergy(const float *frame) {
  double sum = 0;
  for (std::size_t i = 0; i < kFrame; ++i) sum += static_cast<double>(frame[i]) * frame[i];
  return std::sqrt(sum / kFrame);
}

// Linear interpolation at the fractional position (F - 1) * 0.95 of the sorted energies.
double percentile95(std::vector<double> sorted) {
  // Works on a copy because it sorts; trimSilence only calls it with at least three energies. With
  // three, pos = 1.9, so the result is sorted[1] + 0.9 * (sorted[2] - sorted[1]).
  std::sort(sorted.begin(), sorted.end());
  double pos = static_cast<double>(sorted.size() - 1) * 0.95;
  auto k = static_cast<std::size_t>(pos);
  if (k + 1 >= sorted.size()) return sorted[k];
  return sorted[k] + (sorted[k + 1] - sorted[k]) * (pos - static_cast<double>(k));
}

TrimSpan spanAround(std::size_t first, std::size_t last, std::size_t n) {
  // Example: first = 20 begins at sample 6400, so start = 2400; first = 10 begins at 3200, less
  // than the lead-in, so start = 0. end is last * 320 + 5120, capped at n.
  std::size_t start = first * kFrame > kLeadIn ? first * kFrame - kLeadIn : 0;
  std::size_t end = std::min(last * kFrame + kTail, n);
  return {start, end - start};
}

}  // namespace

double rootMeanSquare(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float x : samples) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

bool isSilence(std::size_t count, double rms) {
  return count < kMinSpeechSamples || rms < kSilenceRms;
}

TrimSpan trimSilence(std::span<const float> samples) {
  const std::size_t n = samples.size();
  // Fewer than three whole frames: nothing is trimmed.
  if (n < kMinTrimSamples) return {0, n};
  std::vector<double> energies;
  try {
    energies.resize(n / kFrame);
  } catch (const std::bad_alloc &) {
    // Without memory for the energies the whole request is kept instead of failing.
    return {0, n};
  }
  for (std::size_t j = 0; j < energies.size(); ++j) energies[j] = frameEnergy(&samples[j * kFrame]);
  // Example: a 95th percentile of 0.2 gives a threshold of 0.01, while one of 0.04 gives 0.002,
  // which is raised to 0.003.
  const double threshold = std::max(kFloorShare * percentile95(energies), kMinThreshold);
  auto loud = [threshold](double e) { return e > threshold; };
  auto first = std::find_if(energies.begin(), energies.end(), loud);
  if (first == energies.end()) return {0, n};
  auto last = std::find_if(energies.rbegin(), energies.rend(), loud);
  // Turns the reverse iterator into a forward index: with ten energies and the last loud one at 7,
  // last is rbegin() + 2, rend() - last = 8, and 8 - 1 = 7.
  return spanAround(static_cast<std::size_t>(first - energies.begin()),
                    static_cast<std::size_t>(energies.rend() - last) - 1, n);
}

double meanLogProbability(const float *logProbs, long count) {
  // The 0 returned for missing values is above kMinConfidence, so filterWords still reports the
  // words.
  if (logProbs == nullptr || count <= 0) return 0;
  double sum = 0;
  for (long i = 0; i < count; ++i) sum += logProbs[i];
  return sum / static_cast<double>(count);
}

std::string filterWords(std::string_view text, double conf) {
  std::string words;
  // The negated test also drops the words when conf is NaN, since every comparison with NaN is
  // false.
  if (!(conf >= kMinConfidence)) return words;
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(kBlanks, pos)) != std::string_view::npos) {
    // npos, for a piece running to the end of the text, is clamped to the text's size.
    std::size_t end = std::min(text.find_first_of(kBlanks, pos), text.size());
    std::string_view piece = text.substr(pos, end - pos);
    pos = end;
    // A piece holding either angle bracket anywhere is dropped whole.
    if (piece.find_first_of("<>") != std::string_view::npos) continue;
    if (!words.empty()) words += ' ';
    words += piece;
  }
  return words;
}

}  // namespace zelvan::speech
