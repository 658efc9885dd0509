#include "speech/options.h"

#include <climits>
#include <cstdlib>

namespace zelvan::speech {
namespace {

constexpr int kDefaultThreads = 2;

// A decimal integer as atoi reads it (a text that is no number is 0), kept within int.
int readThreads(const std::string &text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  return value > 0 ? int(value) : kDefaultThreads;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string> &args) {
  Options options;
  bool hasLib = false;
  bool hasModel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--once") {
      options.once = true;
      options.files.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
      break;
    }
    if (i + 1 == args.size()) break;  // an option without its value is ignored
    if (arg == "--lib") {
      options.libDir = args[++i];
      hasLib = true;
    } else if (arg == "--model") {
      options.modelDir = args[++i];
      hasModel = true;
    } else if (arg == "--threads") {
      options.threads = readThreads(args[++i]);
    }
  }
  if (!hasLib || !hasModel) return std::nullopt;
  return options;
}

}  // namespace zelvan::speech
