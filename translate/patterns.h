// Regular expressions for text preparation: a pattern dialect in which "\w", "\W", "\b" and
// "[^\W\d_]" mean Unicode letters, digits and "_", compiled once and shared between threads.
#pragma once

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <string_view>

namespace zelvan::VupaMTText {

// Rewrites "\w", "\W", "\b" and "[^\W\d_]" into explicit Unicode classes, so that the regular
// expression engine's own notion of word characters and word boundaries is never used.
std::string unicodePattern(std::string_view pattern);

// Backslash-escapes the characters that have a meaning in a pattern, so the text matches itself.
std::string escapePattern(std::string_view literal);

// A compiled pattern of the dialect above. Copies share the compiled form; matchers made from
// it are independent, so one pattern may be used from several threads at once.
class Pattern {
 public:
  // A pattern that does not compile is a programming error: the program stops.
  static Pattern compile(std::string_view pattern, bool caseInsensitive = false);

  // A matcher over text, which must outlive it.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString &text) const;
  bool foundIn(const icu::UnicodeString &text) const;

 private:
  explicit Pattern(std::shared_ptr<const icu::RegexPattern> compiled)
      : compiled_(std::move(compiled)) {}
  std::shared_ptr<const icu::RegexPattern> compiled_;
};

// Calls visit(matcher) for every non-overlapping match, left to right.
template <typename Visit>
void forEachMatch(const Pattern &pattern, const icu::UnicodeString &text, Visit &&visit) {
  auto matcher = pattern.matcher(text);
  while (matcher->find()) visit(*matcher);
}

// The text with every match replaced by replacement(matcher); the rest is copied.
template <typename Replace>
icu::UnicodeString replaceMatches(const Pattern &pattern, const icu::UnicodeString &text,
                                  Replace &&replacement) {
  icu::UnicodeString out;
  int32_t copied = 0;
  forEachMatch(pattern, text, [&](icu::RegexMatcher &m) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t start = m.start(status), end = m.end(status);
    out.append(text, copied, start - copied).append(replacement(m));
    copied = end;
  });
  return out.append(text, copied, text.length() - copied);
}

// A word character of the dialect: a letter, a digit or "_".
bool isWordCharacter(UChar32 c);

// Group n of the current match.
icu::UnicodeString group(const icu::RegexMatcher &matcher, int32_t n);

icu::UnicodeString fromUtf8(std::string_view text);
std::string toUtf8(const icu::UnicodeString &text);
std::u32string toUtf32(const icu::UnicodeString &text);

}  // namespace zelvan::VupaMTText
