// Pure analysis of one request's samples: loudness, the silence gate, trimming of leading and
// trailing silence, and the confidence filter applied to the recognised text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zelvan::speech {

inline constexpr int kSampleRate = 16000;
// A request or a WAV file may hold at most ten minutes of 16 kHz audio.
inline constexpr long kMaxSamples = 9'600'000;
// Requests shorter than a quarter of a second, or quieter than this rms, are silence.
inline constexpr std::size_t kMinSpeechSamples = 4000;
inline constexpr double kSilenceRms = 0.006;
// Mean log-probability below which the recognised words are not trusted.
inline constexpr double kMinConfidence = -1.5;

// Root mean square of all samples, summed in double precision; 0 for no samples.
double rootMeanSquare(std::span<const float> samples);

// True when the request is too short or too quiet to be worth decoding.
bool isSilence(std::size_t count, double rms);

// The span of samples kept for decoding: `start` is the first kept sample, `length` their count.
struct TrimSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// Keeps 250 ms before the first and 300 ms after the last 20 ms frame that is louder than the
// quiet floor of the request; keeps everything when no frame stands out or N < 960.
TrimSpan trimSilence(std::span<const float> samples);

// Mean of the per-token log-probabilities; 0 without tokens or values.
double meanLogProbability(const float *logProbs, long count);

// The words reported for a recognised text: pieces between white space, without markup pieces
// such as <unk>, joined by single blanks; nothing when the confidence is too low.
std::string filterWords(std::string_view text, double conf);

}  // namespace zelvan::speech
