/*
 * Turns protected pieces of text into numbered placeholders. The pieces come either from
 * findTokens spans or from regex matches of a glossary pattern. Each one is cut out in text order,
 * appended to the caller's token list and replaced by the placeholder of its new index, so
 * numbering continues across calls that share one list. The two glossary patterns are built
 * lazily, once each, from bar-separated term lists, with longer terms tried first.
 */
#include "protect.h"

#include <algorithm>
#include <numeric>

namespace zelvan::VupaMTText {

namespace {

// The presence of any of these phrases alone makes protectGlossary use the broad glossary.
constexpr std::string_view kPhrases =
    "pull request|merge request|code review|unit test|test case|hotfix|staging|rebase|deploy|"
    "firmware|bootloader|backend|frontend|framework|repo|pipeline|docker|API|SDK|IDE|UI|UX|debug|"
    "breakpoint|backlog|sprint|KPI|OKR|startup|livestream|commit|merge";
constexpr std::string_view kWords =
    "branch|production|push|pull|build|release|bug|log|crash|server|database|cache|token|script|"
    "container|cloud|app|web|email|online|offline|wifi|bluetooth|laptop|smartphone|chat|ticket|"
    "task|feedback|deadline|slide|meeting|team|leader|manager|story|share|like|follow|comment|"
    "post|feed|marketing";

// Empty pieces are kept ("a||b" gives "a", "", "b"). For the last piece bar is npos, and substr
// clamps the huge length to the end.
std::vector<std::string> splitBars(std::string_view list) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    size_t bar = list.find('|', at);
    parts.emplace_back(list.substr(at, bar - at));
    if (bar == std::string_view::npos) return parts;
    at = bar + 1;
  }
}

// Counts code points rather than UTF-8 bytes, so terms with non-ASCII letters sort by their
// visible length.
int32_t characterCount(const std::string &utf8) {
  return fromUtf8(utf8).countChar32();
}

const Pattern &phrasesPattern() {
  static const Pattern pattern = technicalTermsPattern(splitBars(kPhrases));
  return pattern;
}

const Pattern &fullGlossaryPattern() {
  static const Pattern pattern = [] {
    std::vector<std::string> terms = splitBars(kWords), phrases = splitBars(kPhrases);
    terms.insert(terms.end(), phrases.begin(), phrases.end());
    return technicalTermsPattern(terms);
  }();
  return pattern;
}

// The text with each span replaced by the next placeholder, its piece appended to tokens.
std::string withPlaceholders(const icu::UnicodeString &text, const std::vector<TokenSpan> &spans,
                             TokenList &tokens) {
  icu::UnicodeString out;
  int32_t copied = 0;
  // Spans must be increasing and non-overlapping, since copied only moves forward. Example: "see
  // a.py" with span [4,8) and an empty list gives "see ⟦0⟧" and tokens {"a.py"}.
  for (const TokenSpan &span : spans) {
    tokens.push_back(toUtf8(text.tempSubStringBetween(span.start, span.end)));
    // The index is taken after the push, so a list that already holds two pieces numbers this one
    // 2.
    out.append(text, copied, span.start - copied).append(fromUtf8(placeholder(tokens.size() - 1)));
    copied = span.end;
  }
  return toUtf8(out.append(text, copied, text.length() - copied));
}

}  // namespace

std::string placeholder(size_t i) {
  return "⟦" + std::to_string(i) + "⟧";
}

std::string protectTokens(std::string_view text, TokenList &tokens) {
  icu::UnicodeString source = fromUtf8(text);
  return withPlaceholders(source, findTokens(source), tokens);
}

std::string protect(const Pattern &pattern, std::string_view text, TokenList &tokens) {
  icu::UnicodeString source = fromUtf8(text);
  std::vector<TokenSpan> spans;
  forEachMatch(pattern, source, [&](const icu::RegexMatcher &m) {
    UErrorCode status = U_ZERO_ERROR;
    spans.push_back({m.start(status), m.end(status)});
  });
  return withPlaceholders(source, spans, tokens);
}

Pattern technicalTermsPattern(const std::vector<std::string> &terms) {
  std::vector<size_t> order(terms.size());
  std::iota(order.begin(), order.end(), 0);
  // Longest terms come first because alternation takes the first alternative that matches: with
  // "pull" before "pull request", only "pull" would be protected. The stable sort keeps list order
  // among terms of equal length.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return characterCount(terms[a]) > characterCount(terms[b]);
  });
  std::string alternatives;
  for (size_t i : order) {
    if (!alternatives.empty()) alternatives += '|';
    alternatives += escapePattern(terms[i]);
  }
  // The look-arounds reject matches inside a longer word ("debugger") or right against a
  // placeholder bracket.
  return Pattern::compile("(?<![\\w⟦])(" + alternatives + ")(?![\\w⟧])", true);
}

std::string protectGlossary(std::string_view text, TokenList &tokens) {
  // A non-empty token list counts as technical context, like a phrase does. "fix the bug" keeps
  // the phrases-only pattern, so "bug" is translated; in "fix the bug in a.py" the earlier token
  // makes "bug" protected too.
  bool technical = !tokens.empty() || phrasesPattern().foundIn(fromUtf8(text));
  return protect(technical ? fullGlossaryPattern() : phrasesPattern(), text, tokens);
}

}  // namespace zelvan::VupaMTText
