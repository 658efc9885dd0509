/*
 * Implements the pattern dialect on top of ICU regular expressions. unicodePattern first swaps the
 * idiom "[^\W\d_]" for an explicit class. It then walks the pattern rewriting "\w", "\W" and "\b",
 * tracking whether it is inside brackets. Pattern::compile runs that rewrite and aborts the
 * program on a pattern ICU rejects; each matcher is made per call from the shared compiled form.
 * The remaining functions convert between UTF-8, UTF-16 and UTF-32.
 */
#include "patterns.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <cstdlib>

namespace zelvan::VupaMTText {

namespace {

constexpr std::string_view kWordClass = "[\\p{L}\\p{N}_]";
constexpr std::string_view kWordMembers = "\\p{L}\\p{N}_";
constexpr std::string_view kNonWordClass = "[^\\p{L}\\p{N}_]";
// A boundary is a position with a word character on exactly one side, which includes the text's
// start or end next to a word character.
constexpr std::string_view kBoundary =
    "(?:(?<=[\\p{L}\\p{N}_])(?![\\p{L}\\p{N}_])|(?<![\\p{L}\\p{N}_])(?=[\\p{L}\\p{N}_]))";

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t hit; (hit = text.find(from, at)) != std::string_view::npos; at = hit + from.size())
    out.append(text.substr(at, hit - at)).append(to);
  return out.append(text.substr(at));
}

// The replacement of the escape "\" + c, inside or outside a bracket expression.
std::string_view rewriteEscape(char c, bool inBrackets) {
  if (c == 'W') return kNonWordClass;
  // Inside brackets only the members are inserted, so "[\w-]" becomes "[\p{L}\p{N}_-]" rather than
  // a nested class.
  if (c == 'w') return inBrackets ? kWordMembers : kWordClass;
  if (c == 'b' && !inBrackets) return kBoundary;
  // An empty result means the escape is copied as written.
  return {};
}

}  // namespace

std::string unicodePattern(std::string_view pattern) {
  // This idiom is replaced whole before the escape pass, so its "\W" never reaches rewriteEscape.
  std::string letters = replaceAll(pattern, "[^\\W\\d_]", "[\\p{L}\\p{Nl}\\p{No}]");
  std::string out;
  bool inBrackets = false;
  for (size_t i = 0; i < letters.size(); ++i) {
    char c = letters[i];
    // A lone trailing backslash falls through and is copied as a plain character.
    if (c == '\\' && i + 1 < letters.size()) {
      std::string_view rewritten = rewriteEscape(letters[i + 1], inBrackets);
      // The escaped character is consumed with its backslash, so "\[" or "\]" never changes
      // inBrackets.
      if (rewritten.empty()) out.append(letters, i, 2);
      out.append(rewritten);
      ++i;
      continue;
    }
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
    out.push_back(c);
  }
  return out;
}

std::string escapePattern(std::string_view literal) {
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}";
  std::string out;
  for (char c : literal) {
    if (kSpecial.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

Pattern Pattern::compile(std::string_view pattern, bool caseInsensitive) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::shared_ptr<const icu::RegexPattern> compiled(
      icu::RegexPattern::compile(fromUtf8(unicodePattern(pattern)),
                                 caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, where, status));
  // The message shows the pattern as written, not the rewritten one.
  if (U_FAILURE(status) || !compiled) {
    std::fprintf(stderr, "zelvan: pattern does not compile: %.*s\n", int(pattern.size()),
                 pattern.data());
    std::abort();
  }
  return Pattern(std::move(compiled));
}

std::unique_ptr<icu::RegexMatcher> Pattern::matcher(const icu::UnicodeString &text) const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> m(compiled_->matcher(text, status));
  if (U_FAILURE(status) || !m) {
    std::fprintf(stderr, "zelvan: out of memory for a pattern matcher\n");
    std::abort();
  }
  return m;
}

bool Pattern::foundIn(const icu::UnicodeString &text) const {
  return matcher(text)->find();
}

bool isWordCharacter(UChar32 c) {
  // Matches the same characters as the class used for "\w": letters, numbers and "_".
  return c == u'_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

icu::UnicodeString group(const icu::RegexMatcher &matcher, int32_t n) {
  UErrorCode status = U_ZERO_ERROR;
  return matcher.group(n, status);
}

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

std::string toUtf8(const icu::UnicodeString &text) {
  std::string out;
  return text.toUTF8String(out);
}

std::u32string toUtf32(const icu::UnicodeString &text) {
  // The buffer is sized to the code point count, so toUTF32 fills it exactly.
  std::u32string out(size_t(text.countChar32()), U'\0');
  UErrorCode status = U_ZERO_ERROR;
  text.toUTF32(reinterpret_cast<UChar32 *>(out.data()), int32_t(out.size()), status);
  return out;
}

}  // namespace zelvan::VupaMTText
