/*
 * Reads digits the way atol does: skip white space, take one optional sign, then check for
 * overflow before adding each digit and saturate when it would overflow. parseCInt clamps the long
 * result.
 */
#include "helpers/c_number.h"

#include <algorithm>
#include <climits>

namespace zelvan {
namespace {

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

long parseCLong(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate towards the sign so that LONG_MIN itself is reachable without overflow.
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (negative) {
      // With a 64-bit long, take "-9223372036854775808": at value -922337203685477580 and digit 8,
      // the bound is also -922337203685477580, so the check passes and the value reaches LONG_MIN
      // exactly.
      if (value < (LONG_MIN + digit) / 10) return LONG_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (LONG_MAX - digit) / 10) return LONG_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}

int parseCInt(std::string_view text) {
  return static_cast<int>(std::clamp<long>(parseCLong(text), INT_MIN, INT_MAX));
}

}  // namespace zelvan
