// The helper's two modes: the command loop on standard input, and the transcription of WAV files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "speech/command_reader.h"
#include "speech/recognizer.h"

namespace zelvan::speech {

// Server requests may hold at most ten minutes of 16 kHz audio.
inline constexpr long kMaxRequestSamples = 9'600'000;

// Answers commands until "quit" or the end of input (status 0), or until the input can no longer
// be trusted after a bad sample count or a short payload (status 1). Replies go to `out`.
int runServer(CommandReader &in, Recognizer &recognizer, std::FILE *out, std::FILE *trace);

// Writes one reply per WAV file; status 0 when the recogniser loaded, else 1.
int runOnce(const std::vector<std::string> &files, Recognizer &recognizer, std::FILE *out,
            std::FILE *trace);

}  // namespace zelvan::speech
