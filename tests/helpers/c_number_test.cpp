/*
 * Checks that parseCLong and parseCInt parse as the C functions do: they skip leading whitespace,
 * take one sign, stop at the first non-digit, give 0 when no digits follow, and clamp to the
 * type's limits on overflow.
 */
#include "helpers/c_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvan {
namespace {

TEST(ParseCLong, FollowsTheCRules) {
  const std::vector<std::pair<std::string_view, long>> cases = {
      {"42", 42},
      {" \t\n+42abc", 42},
      {"-7", -7},
      {"1000junk", 1000},
      {"1 000", 1},
      {"", 0},
      {"+", 0},
      {"x5", 0},
      {"9223372036854775807", LONG_MAX},
      {"9223372036854775808", LONG_MAX},
      {"-9223372036854775808", LONG_MIN},
      {"-99999999999999999999", LONG_MIN},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(parseCLong(text), expected) << text;
}

TEST(ParseCInt, SaturatesAtTheIntLimits) {
  // For example "2147483648", one past INT_MAX, clamps to INT_MAX, and "-2147483649" clamps to
  // INT_MIN.
  const std::vector<std::pair<std::string_view, int>> cases = {
      {" -12x", -12},           {"2147483647", INT_MAX},  {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"99999999999999999999999", INT_MAX},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(parseCInt(text), expected) << text;
}

}  // namespace
}  // namespace zelvan
