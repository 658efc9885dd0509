#include "token_finder.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace zelvan::VupaMTText {

namespace {

// The kinds in order of precedence; the numbers index tokenKindPatterns().
enum Kind : int {
  backQuoted,
  link,
  wwwAddress,
  email,
  windowsPath,
  unixPath,
  snakeCase,
  fileName,
  lettersThenDigit,
  camelCase,
  innerCapital,
};

constexpr std::string_view kEmailRun = "[\\w.+-]+";
constexpr std::string_view kEmailTail = "@[\\w-]+\\.[\\w.]+";
constexpr std::string_view kFileNameTail =
    "\\.(?:c|h|cc|cpp|hpp|py|js|ts|rs|go|java|kt|swift|md|txt|log|json|yaml|yml|toml|ini|sh|ps1|"
    "html|css|png|jpg|svg|pdf|zip|tar|gz|exe|deb|dll|so|dylib)\\b";

// The kinds other than e-mail addresses and file names, in their order.
constexpr std::array kQuickKinds = {backQuoted,       link,      wwwAddress,
                                    windowsPath,      unixPath,  snakeCase,
                                    lettersThenDigit, camelCase, innerCapital};

// The quick kinds as one pattern, each kind in its own group so the match tells which it was.
const Pattern &quickKindsPattern() {
  static const Pattern pattern = [] {
    std::string alternatives;
    for (Kind kind : kQuickKinds) {
      if (!alternatives.empty()) alternatives += '|';
      alternatives += "(" + tokenKindPatterns()[kind] + ")";
    }
    return Pattern::compile(alternatives);
  }();
  return pattern;
}

const Pattern &emailTailPattern() {
  static const Pattern pattern = Pattern::compile(kEmailTail);
  return pattern;
}

const Pattern &fileNameTailPattern() {
  static const Pattern pattern = Pattern::compile(kFileNameTail);
  return pattern;
}

bool isAsciiLetter(UChar32 c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool inEmailRun(UChar32 c) {
  return isWordCharacter(c) || c == u'.' || c == u'+' || c == u'-';
}

bool inFileNameRun(UChar32 c) {
  return isWordCharacter(c) || c == u'-';
}

// A matcher for tries anchored at one place; its look-behinds see the text before the place.
class AnchoredMatcher {
 public:
  AnchoredMatcher(const Pattern &pattern, const icu::UnicodeString &text)
      : matcher_(pattern.matcher(text)), length_(text.length()) {
    matcher_->useTransparentBounds(true);
  }
  // Whether the pattern matches at the place; the matcher then holds the match.
  bool matchesAt(int32_t place) {
    UErrorCode status = U_ZERO_ERROR;
    matcher_->region(place, length_, status);
    return matcher_->lookingAt(status);
  }
  const icu::RegexMatcher &match() const { return *matcher_; }

 private:
  std::unique_ptr<icu::RegexMatcher> matcher_;
  int32_t length_;
};

int32_t matchEnd(const icu::RegexMatcher &m, int32_t group = 0) {
  UErrorCode status = U_ZERO_ERROR;
  return m.end(group, status);
}

// E-mail addresses and file names begin with a run of characters ([\w.+-], [\w-]) that ends at
// "@" or ".", which the run cannot hold. So every place of a run where a match may start gives
// the same match end, found once per run: trying each place anew would scan the rest of the run
// from every one of its characters.
class RunMatches {
 public:
  RunMatches(const Pattern &tail, UChar32 tailStart, bool (*inRun)(UChar32),
             const icu::UnicodeString &text)
      : text_(text), tail_(tail, text), tailStart_(tailStart), inRun_(inRun) {}

  // The end of the match of a place inside a run (the places come in increasing order).
  std::optional<int32_t> endAt(int32_t place) {
    if (place >= runEnd_) measureRun(place);
    return end_;
  }

 private:
  void measureRun(int32_t place) {
    runEnd_ = place;
    while (runEnd_ < text_.length() && inRun_(text_.char32At(runEnd_))) {
      runEnd_ = text_.moveIndex32(runEnd_, 1);
    }
    bool matches =
        runEnd_ < text_.length() && text_.charAt(runEnd_) == tailStart_ && tail_.matchesAt(runEnd_);
    end_ = matches ? std::optional(matchEnd(tail_.match())) : std::nullopt;
  }

  const icu::UnicodeString &text_;
  AnchoredMatcher tail_;
  UChar32 tailStart_;
  bool (*inRun_)(UChar32);
  int32_t runEnd_ = 0;
  std::optional<int32_t> end_;
};

// Scans the places of a text one by one and answers, as the kinds joined by "|" would, the
// token that starts at a place. The pattern engine is asked only where a kind can start.
class TokenScanner {
 public:
  explicit TokenScanner(const icu::UnicodeString &text)
      : text_(text),
        quick_(quickKindsPattern(), text),
        emails_(emailTailPattern(), u'@', inEmailRun, text),
        fileNames_(fileNameTailPattern(), u'.', inFileNameRun, text) {}

  std::optional<TokenSpan> tokenAt(int32_t place) {
    UChar32 c = text_.char32At(place);
    std::optional<Found> quick = quickAt(place, c);
    if (quick && quick->kind < email) return quick->span;
    if (inEmailRun(c)) {
      if (auto end = emails_.endAt(place)) return TokenSpan{place, *end};
    }
    if (quick && quick->kind < fileName) return quick->span;
    if (inFileNameRun(c) && wordBoundaryAt(place)) {
      if (auto end = fileNames_.endAt(place)) return TokenSpan{place, *end};
    }
    if (quick) return quick->span;
    return std::nullopt;
  }

 private:
  struct Found {
    TokenSpan span;
    Kind kind;
  };

  bool isWordAt(int32_t place) const {
    return place >= 0 && place < text_.length() && isWordCharacter(text_.char32At(place));
  }
  bool wordBoundaryAt(int32_t place) const { return isWordAt(place - 1) != isWordAt(place); }
  bool textAtIs(int32_t place, std::u16string_view word) const {
    return text_.tempSubString(place, int32_t(word.size())) == icu::UnicodeString(word.data());
  }

  // Whether one of the quick kinds can start with the character at the place.
  bool mayStartQuickKind(int32_t place, UChar32 c) const {
    if (c == u'`' || c == u'~' || c == u'/') return true;
    if (textAtIs(place, u"http") || textAtIs(place, u"www.")) return true;
    if (isAsciiLetter(c) && place + 1 < text_.length() && text_.charAt(place + 1) == u':') {
      return true;
    }
    return isWordCharacter(c) && !isWordAt(place - 1);  // a word's start
  }

  std::optional<Found> quickAt(int32_t place, UChar32 c) {
    if (!mayStartQuickKind(place, c) || !quick_.matchesAt(place)) return std::nullopt;
    size_t kind = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (quick_.match().start(int32_t(kind) + 1, status) < 0) ++kind;
    return Found{{place, matchEnd(quick_.match())}, kQuickKinds[kind]};
  }

  const icu::UnicodeString &text_;
  AnchoredMatcher quick_;
  RunMatches emails_, fileNames_;
};

}  // namespace

const std::vector<std::string> &tokenKindPatterns() {
  static const std::vector<std::string> patterns = {
      "`[^`\\n]+`",
      "https?://\\S+",
      "www\\.\\S+",
      std::string(kEmailRun) + std::string(kEmailTail),
      "[A-Za-z]:\\\\[\\w.\\\\-]+",
      "(?<![\\w/])~?(?:/[\\w.-]+){2,}",
      "\\b\\w+_\\w+\\b",
      "\\b[\\w-]+" + std::string(kFileNameTail),
      "\\b[A-Za-z]+\\d\\w*\\b",
      "\\b[a-z]+[A-Z]\\w*\\b",
      "\\b[A-Z][a-z]+[A-Z]\\w*\\b",
  };
  return patterns;
}

std::vector<TokenSpan> findTokens(const icu::UnicodeString &text) {
  TokenScanner scanner(text);
  std::vector<TokenSpan> spans;
  for (int32_t place = 0; place < text.length();) {
    if (auto token = scanner.tokenAt(place)) {
      spans.push_back(*token);
      place = token->end;
    } else {
      place = text.moveIndex32(place, 1);
    }
  }
  return spans;
}

}  // namespace zelvan::VupaMTText
