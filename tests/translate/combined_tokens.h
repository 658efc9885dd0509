// The protected tokens as the definition states them: the non-overlapping matches, left to
// right, of the token kinds joined by "|". Slow on long runs, so only tests and fuzz targets use
// it, to check the finder against it.
#pragma once

#include <string>
#include <vector>

#include "token_finder.h"

namespace zelvan::testing {

inline std::vector<std::string> tokensByCombinedPattern(const icu::UnicodeString &text) {
  static const VupaMTText::Pattern combined = [] {
    std::string joined;
    for (const std::string &kind : VupaMTText::tokenKindPatterns()) {
      joined += (joined.empty() ? "" : "|") + kind;
    }
    return VupaMTText::Pattern::compile(joined);
  }();
  std::vector<std::string> tokens;
  VupaMTText::forEachMatch(combined, text, [&](const icu::RegexMatcher &m) {
    tokens.push_back(VupaMTText::toUtf8(VupaMTText::group(m, 0)));
  });
  return tokens;
}

inline std::vector<std::string> tokensByFinder(const icu::UnicodeString &text) {
  std::vector<std::string> tokens;
  for (const VupaMTText::TokenSpan &span : VupaMTText::findTokens(text)) {
    tokens.push_back(VupaMTText::toUtf8(text.tempSubStringBetween(span.start, span.end)));
  }
  return tokens;
}

}  // namespace zelvan::testing
