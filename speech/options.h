// The helper's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::speech {

inline constexpr std::string_view kUsage =
    "usage: zelvanVoice --lib DIR --model DIR [--threads N] [--once FILE.wav ...]\n";

struct Options {
  std::string libDir;
  std::string modelDir;
  int threads = 2;
  bool once = false;  // transcribe `files` and exit instead of serving stdin
  std::vector<std::string> files;
};

// Scans the arguments (without the program name) from left to right; none when the usage text
// is due (no arguments, or no library or model folder).
std::optional<Options> parseOptions(const std::vector<std::string> &args);

}  // namespace zelvan::speech
