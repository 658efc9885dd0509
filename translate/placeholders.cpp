#include "placeholders.h"

namespace VupaMTText {

namespace {

bool keepsBrackets(std::string_view pair) {
  return pair == "en-vi" || pair == "vi-en";
}

// Replaces every match by prefix + group 1 + suffix.
std::string wrapNumbers(const Pattern &pattern, std::string_view text, std::string_view prefix,
                        std::string_view suffix) {
  icu::UnicodeString source = fromUtf8(text);
  icu::UnicodeString before = fromUtf8(prefix), after = fromUtf8(suffix);
  return toUtf8(replaceMatches(pattern, source, [&](const icu::RegexMatcher &m) {
    return icu::UnicodeString(before).append(group(m, 1)).append(after);
  }));
}

}  // namespace

std::string toGenericPlaceholders(std::string_view text, std::string_view pair) {
  if (keepsBrackets(pair)) return std::string(text);
  static const Pattern bracketed = Pattern::compile("⟦(\\d+)⟧");
  return wrapNumbers(bracketed, text, "XQ", "");
}

std::string fromGenericPlaceholders(std::string_view text, std::string_view pair) {
  if (keepsBrackets(pair)) return std::string(text);
  static const Pattern generic = Pattern::compile("(?<![A-Za-z])X\\s?Q\\s?(\\d+)(?!\\d)");
  return wrapNumbers(generic, text, "⟦", "⟧");
}

Restored restore(std::string_view text, const TokenList &tokens) {
  Restored restored{std::string(text), {}};
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string mark = placeholder(i);
    size_t at = restored.text.find(mark);
    if (at == std::string::npos)
      restored.missing.push_back(i);
    else
      restored.text.replace(at, mark.size(), tokens[i]);
  }
  return restored;
}

std::string repairSpacing(std::string_view output, std::string_view source,
                          const TokenList &tokens) {
  icu::UnicodeString text = fromUtf8(output), original = fromUtf8(source);
  for (const std::string &token : tokens) {
    std::string literal = escapePattern(token);
    std::optional<Pattern> spaced = Pattern::tryCompile(literal + "\\s+\\w");
    std::optional<Pattern> glued = Pattern::tryCompile(literal + "(?=\\w)");
    if (!spaced || !glued || !spaced->foundIn(original)) continue;
    text = replaceMatches(*glued, text,
                          [](const icu::RegexMatcher &m) { return group(m, 0).append(u' '); });
  }
  return toUtf8(text);
}

}  // namespace VupaMTText
