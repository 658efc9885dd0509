/*
 * Carries fixed pieces of text through translation as numbered placeholders. For pairs other than
 * en-vi and vi-en, bracketed markers become an "XQ" form before translation and are turned back
 * afterwards. restore then swaps each placeholder(i) for token i and records the indices it cannot
 * find. repairSpacing puts a space back after a token that the model glued to the next word where
 * the source had a gap.
 */
#include "placeholders.h"

#include <unicode/uchar.h>

namespace zelvan::VupaMTText {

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

// Pattern white space ("\s"): tab, line feed, form feed, carriage return and separators.
bool isPatternSpace(UChar32 c) {
  return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' ||
         (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0;
}

// Whether some occurrence of the token in the text is followed by white space and a word
// character (the pattern token + "\s+\w").
bool followedBySpaceThenWord(const icu::UnicodeString &text, const icu::UnicodeString &token) {
  // Searching again from at + 1 tries overlapping occurrences as well.
  for (int32_t at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
    int32_t i = at + token.length();
    // At least one white-space character must follow the token directly.
    if (i >= text.length() || !isPatternSpace(text.char32At(i))) continue;
    while (i < text.length() && isPatternSpace(text.char32At(i))) i = text.moveIndex32(i, 1);
    if (i < text.length() && isWordCharacter(text.char32At(i))) return true;
  }
  return false;
}

}  // namespace

std::string toGenericPlaceholders(std::string_view text, std::string_view pair) {
  if (keepsBrackets(pair)) return std::string(text);
  // Group 1 is the number between the brackets; the result is "XQ" followed by that number.
  static const Pattern bracketed = Pattern::compile("⟦(\\d+)⟧");
  return wrapNumbers(bracketed, text, "XQ", "");
}

std::string fromGenericPlaceholders(std::string_view text, std::string_view pair) {
  if (keepsBrackets(pair)) return std::string(text);
  // Single white-space characters may sit between X, Q and the number, so "X Q12" becomes "⟦12⟧".
  // The lookbehind skips an X that ends a longer ASCII word.
  static const Pattern generic = Pattern::compile("(?<![A-Za-z])X\\s?Q\\s?(\\d+)(?!\\d)");
  return wrapNumbers(generic, text, "⟦", "⟧");
}

Restored restore(std::string_view text, const TokenList &tokens) {
  Restored restored{std::string(text), {}};
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string mark = placeholder(i);
    // Only the first occurrence of each placeholder is replaced; a repeat stays as a placeholder.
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
    icu::UnicodeString literal = fromUtf8(token);
    // Empty tokens are skipped, as are tokens that the source never followed with a space and a
    // word.
    if (literal.isEmpty() || !followedBySpaceThenWord(original, literal)) continue;
    // The search resumes after the token and any inserted space. If "v2" came before " run" in the
    // source and the output has "v2run", it becomes "v2 run".
    for (int32_t at = text.indexOf(literal); at >= 0; at = text.indexOf(literal, at)) {
      at += literal.length();
      if (at < text.length() && isWordCharacter(text.char32At(at))) text.insert(at++, u' ');
    }
  }
  return toUtf8(text);
}

}  // namespace zelvan::VupaMTText
