// One transcription request: analysis of the samples, the silence gate, trimming, decoding and
// the reply line.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "speech/recognizer.h"

namespace zelvan::speech {

struct RequestOptions {
  bool silenceGate = true;     // answer short or quiet requests without decoding
  std::FILE *trace = nullptr;  // where the trim line goes; none when null
};

// The reply line for `samples` (16 kHz mono).
std::string answerSamples(std::span<const float> samples, Recognizer &recognizer,
                          const RequestOptions &options);

}  // namespace zelvan::speech
