/*
 * Turns one block of 16 kHz samples into one reply line. It measures loudness and length, answers
 * silence or a failed model load early, trims the quiet edges, decodes only the kept span and
 * times the whole path.
 */
#include "speech/request.h"

#include <chrono>

#include "speech/analysis.h"
#include "speech/reply.h"

namespace zelvan::speech {

std::string answerSamples(std::span<const float> samples, Recognizer &recognizer,
                          const RequestOptions &options) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double rms = rootMeanSquare(samples);
  const double audioSeconds = static_cast<double>(samples.size()) / kSampleRate;
  // The gate comes before the load check, so quiet input gets a silence reply even when the
  // recogniser failed to load.
  if (options.silenceGate && isSilence(samples.size(), rms)) return silenceReply(rms, audioSeconds);
  if (!recognizer.loaded()) return errorReply(recognizer.loadError());

  const TrimSpan kept = trimSilence(samples);
  if (options.trace != nullptr) {
    options.trace->write("trim: start " + std::to_string(kept.start) + " length " +
                         std::to_string(kept.length) + " of " + std::to_string(samples.size()) +
                         "\n");
  }
  const Recognition result = recognizer.decode(samples.subspan(kept.start, kept.length));
  Recognised reply{filterWords(result.text, result.conf), result.conf, rms, audioSeconds, 0};
  // Timed from the first analysis step, so this includes the measuring and trimming as well as the
  // decoding.
  reply.sttSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return recognisedReply(reply);
}

}  // namespace zelvan::speech
