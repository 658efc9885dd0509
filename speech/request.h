// One transcription request: analysis of the samples, the silence gate, trimming, decoding and
// the reply line.
#pragma once

#include <span>
#include <string>

#include "helpers/byte_stream.h"
#include "speech/recognizer.h"

namespace zelvan::speech {

struct RequestOptions {
  bool silenceGate = true;    // answer short or quiet requests without decoding
  ByteSink *trace = nullptr;  // where the trim line goes; none when null
};

// The reply line for `samples` (16 kHz mono).
std::string answerSamples(std::span<const float> samples, Recognizer &recognizer,
                          const RequestOptions &options);

}  // namespace zelvan::speech
