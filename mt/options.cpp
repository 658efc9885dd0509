#include "mt/options.h"

#include <climits>

namespace zelvan::mt {
namespace {

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

unsigned count_option(std::string_view text) {
  const long value = parse_c_long(text);
  if (value < 2) return 1;
  return value > INT_MAX ? static_cast<unsigned>(INT_MAX) : static_cast<unsigned>(value);
}

}  // namespace

long parse_c_long(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate towards the sign so that LONG_MIN itself is reachable without overflow.
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (negative) {
      if (value < (LONG_MIN + digit) / 10) return LONG_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (LONG_MAX - digit) / 10) return LONG_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}

ParsedOptions parse_options(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool known = arg == "--models" || arg == "--threads" || arg == "--max-loaded";
    if (!known || i + 1 == args.size()) return {std::nullopt, kUsage};
    const std::string_view value = args[++i];
    if (arg == "--models") {
      options.models_dir = value;
    } else if (arg == "--threads") {
      options.threads = count_option(value);
    } else {
      options.max_loaded = count_option(value);
    }
  }
  if (options.models_dir.empty()) return {std::nullopt, kModelsRequired};
  return {std::move(options), {}};
}

}  // namespace zelvan::mt
