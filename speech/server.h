// The helper's two modes: the command loop on standard input, and the transcription of WAV files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "speech/recognizer.h"

namespace zelvan::speech {

// Commands are at most this many bytes; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxCommandBytes = 127;

// Answers commands until "quit" or the end of input (status 0), or until the input can no longer
// be trusted after a bad sample count or a short payload (status 1). Replies go to `out`, trim
// lines to `trace` when it is not null.
int runServer(LineReader &in, Recognizer &recognizer, ByteSink &out, ByteSink *trace);

// Writes one reply per WAV file; status 0 when the recogniser loaded, else 1.
int runOnce(const std::vector<std::string> &files, Recognizer &recognizer, ByteSink &out,
            ByteSink *trace);

}  // namespace zelvan::speech
