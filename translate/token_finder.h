// Finding the pieces of a text that translation must not touch (back-quoted code, links, e-mail
// addresses, paths, snake_case, file names, words with digits, camelCase and inner-capital
// PascalCase), in time linear in the length of the text.
#pragma once

#include <string>
#include <vector>

#include "patterns.h"

namespace zelvan::VupaMTText {

// A token's place in the text, in UTF-16 units: [start, end).
struct TokenSpan {
  int32_t start = 0;
  int32_t end = 0;
  bool operator==(const TokenSpan &) const = default;
};

// The pattern of each token kind, in order of precedence. The tokens of a text are the
// non-overlapping matches, left to right, of these patterns joined by "|": at each place the
// first kind that matches there wins.
const std::vector<std::string> &tokenKindPatterns();

// The tokens of the text, left to right.
std::vector<TokenSpan> findTokens(const icu::UnicodeString &text);

}  // namespace zelvan::VupaMTText
