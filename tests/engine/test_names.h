// Names of table rows for parameterised tests: only letters, digits and underscores.
#pragma once

#include <string>

namespace zelvan::test {

inline std::string row_name(const std::string &raw) {
  std::string out;
  for (unsigned char c : raw) {
    bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    out += word ? static_cast<char>(c) : '_';
  }
  return out.empty() ? "empty" : out;
}

}  // namespace zelvan::test
