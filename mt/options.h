// The command line of zelvanMT: --models DIR [--threads N] [--max-loaded K].
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelvan::mt {

inline constexpr std::string_view kUsage =
    "usage: zelvanMT --models DIR [--threads N] [--max-loaded K]\n";
inline constexpr std::string_view kModelsRequired = "zelvanMT: --models is required\n";

struct Options {
  std::string modelsDir;
  unsigned threads = 2;    // inference threads for each loaded pair
  unsigned maxLoaded = 3;  // most pairs kept in memory at once
};

// Either the options, or the text to write to standard error before exiting with status 2.
struct ParsedOptions {
  std::optional<Options> options;
  std::string_view error;
};

// Reads the arguments after the program name from left to right. The numeric options follow the
// C atoi rules (leading blanks and a sign accepted, digits up to the first other byte, no digits
// gives 0), clamped to the int range instead of overflowing; values below 2 are stored as 1.
ParsedOptions parseOptions(std::span<const std::string_view> args);

}  // namespace zelvan::mt
