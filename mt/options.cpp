/*
 * Reads zelvanMT's arguments as flag and value pairs. An unknown flag, or a flag with no value
 * after it, yields the usage text. A missing --models yields kModelsRequired.
 */
#include "mt/options.h"

#include "helpers/c_number.h"

namespace zelvan::mt {
namespace {

unsigned countOption(std::string_view text) {
  const int value = parseCInt(text);
  // Example: "0", "-3", "abc" and "1" all give 1, and "4" gives 4.
  return value < 2 ? 1 : static_cast<unsigned>(value);
}

}  // namespace

ParsedOptions parseOptions(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool known = arg == "--models" || arg == "--threads" || arg == "--max-loaded";
    // A repeated flag is allowed, and its last value wins.
    if (!known || i + 1 == args.size()) return {std::nullopt, kUsage};
    const std::string_view value = args[++i];
    if (arg == "--models") {
      options.modelsDir = value;
    } else if (arg == "--threads") {
      options.threads = countOption(value);
    } else {
      options.maxLoaded = countOption(value);
    }
  }
  if (options.modelsDir.empty()) return {std::nullopt, kModelsRequired};
  return {std::move(options), {}};
}

}  // namespace zelvan::mt
