#include "speech/server.h"

#include <cmath>
#include <new>
#include <optional>
#include <string_view>

#include "speech/analysis.h"
#include "speech/reply.h"
#include "speech/request.h"
#include "speech/wav.h"

namespace zelvan::speech {
namespace {

// The sample count after "decode ": blanks, an optional sign and decimal digits; the rest of the
// line is ignored. None when there are no digits or the count is out of range.
std::optional<long> sampleCount(std::string_view rest) {
  std::size_t i = rest.find_first_not_of(" \t");
  if (i == std::string_view::npos) return std::nullopt;
  const bool negative = rest[i] == '-';
  if (rest[i] == '-' || rest[i] == '+') ++i;
  long count = 0;
  const std::size_t digitsFrom = i;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
    count = count * 10 + (rest[i] - '0');
    if (count > kMaxSamples) return std::nullopt;
  }
  if (i == digitsFrom || (negative && count != 0)) return std::nullopt;
  return count;
}

// The payload of a decode request. Values that are not finite are no audio and are read as 0.
std::optional<std::vector<float>> readSamples(LineReader &in, long count) {
  std::vector<float> samples;
  try {
    samples.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc &) {
    return std::nullopt;
  }
  if (!in.readExact(samples.data(), samples.size() * sizeof(float))) return std::nullopt;
  for (float &x : samples) {
    if (!std::isfinite(x)) x = 0;
  }
  return samples;
}

// Answers one "decode" line; false when the input stream can no longer be trusted.
bool decode(std::string_view rest, LineReader &in, Recognizer &recognizer, ByteSink &out,
            ByteSink *trace) {
  const auto count = sampleCount(rest);
  if (!count) {
    out.write(errorReply("bad sample count"));
    return false;
  }
  const auto samples = readSamples(in, *count);
  if (!samples) {
    out.write(errorReply("short read"));
    return false;
  }
  out.write(answerSamples(*samples, recognizer, {true, trace}));
  return true;
}

}  // namespace

int runServer(LineReader &in, Recognizer &recognizer, ByteSink &out, ByteSink *trace) {
  constexpr std::string_view kDecode = "decode ";
  while (const auto line = in.nextLine(kMaxCommandBytes)) {
    const std::string_view command = *line;
    if (command.starts_with("ping")) {
      out.write(recognizer.loaded() ? readyReply(recognizer.loadSeconds())
                                    : errorReply(recognizer.loadError()));
    } else if (command.starts_with(kDecode)) {
      if (!decode(command.substr(kDecode.size()), in, recognizer, out, trace)) return 1;
    } else if (command.starts_with("quit")) {
      return 0;
    } else {
      out.write(errorReply("unknown command"));
    }
  }
  return 0;
}

int runOnce(const std::vector<std::string> &files, Recognizer &recognizer, ByteSink &out,
            ByteSink *trace) {
  for (const std::string &file : files) {
    const auto samples = readWav16k(file);
    out.write(samples ? answerSamples(*samples, recognizer, {false, trace})
                      : errorReply("cannot read the wav file"));
  }
  return recognizer.loaded() ? 0 : 1;
}

}  // namespace zelvan::speech
