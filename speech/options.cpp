#include "speech/options.h"

#include "helpers/c_number.h"

namespace zelvan::speech {
namespace {

constexpr int kDefaultThreads = 2;

// A decimal integer as atoi reads it (a text that is no number is 0); 0 or less is the default.
int readThreads(const std::string &text) {
  const int value = parseCInt(text);
  return value > 0 ? value : kDefaultThreads;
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
