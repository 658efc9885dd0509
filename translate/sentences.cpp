/*
 * Cuts a paragraph into sentences with one of two ICU patterns whose matches are the gaps between
 * sentences; the text between the gaps becomes the pieces. For languages that are neither Latin
 * (en, vi) nor written without spaces, a piece that starts in lower case is glued back onto the
 * sentence before it. Languages written without spaces drop empty pieces.
 */
#include "sentences.h"

#include <unicode/uchar.h>

#include "languages.h"
#include "patterns.h"

namespace zelvan::VupaMTText {

namespace {

const Pattern &latinCut() {
  // A gap is whitespace after . ! ? or … when the next character, past an optional opening quote
  // or parenthesis, is A–Z, a letter in U+00C0–U+1EF8, or a digit. So "Done. next" stays one
  // piece.
  static const Pattern pattern =
      Pattern::compile("(?<=[.!?…])\\s+(?=[\"“(]?[A-Z\\x{00C0}-\\x{1EF8}0-9])");
  return pattern;
}

const Pattern &generalCut() {
  static const Pattern pattern =
      Pattern::compile("(?<=[。！？])\\s*(?=\\S)|(?<=[.!?…।؟])\\s+(?=[\"“«(]?[^\\W\\d_])");
  return pattern;
}

std::vector<icu::UnicodeString> cut(const Pattern &pattern, const icu::UnicodeString &text) {
  std::vector<icu::UnicodeString> pieces;
  int32_t from = 0;
  forEachMatch(pattern, text, [&](icu::RegexMatcher &m) {
    UErrorCode status = U_ZERO_ERROR;
    pieces.emplace_back(text, from, m.start(status) - from);
    from = m.end(status);
  });
  // The tail after the last gap is always added, so there is at least one piece, and it is empty
  // for empty text.
  pieces.emplace_back(text, from);
  return pieces;
}

// True when the piece, after its opening quotes and parentheses, starts with a lower-case letter.
bool continuesSentence(const icu::UnicodeString &piece) {
  int32_t i = 0;
  while (i < piece.length() &&
         (piece[i] == u'"' || piece[i] == u'“' || piece[i] == u'«' || piece[i] == u'('))
    ++i;
  return i < piece.length() && u_islower(piece.char32At(i));
}

std::vector<icu::UnicodeString> mergeAfterAbbreviations(std::vector<icu::UnicodeString> pieces) {
  std::vector<icu::UnicodeString> sentences;
  for (icu::UnicodeString &piece : pieces) {
    // Example: "Dr. smith came." cuts into "Dr." and "smith came.", which rejoin as "Dr. smith
    // came."; the gap's whitespace becomes one space.
    if (!sentences.empty() && !piece.isEmpty() && continuesSentence(piece))
      sentences.back().append(u' ').append(piece);
    else
      sentences.push_back(std::move(piece));
  }
  return sentences;
}

}  // namespace

std::vector<std::string> splitSentences(std::string_view text, std::string_view language) {
  icu::UnicodeString paragraph = fromUtf8(text);
  bool latin = language == "en" || language == "vi";
  std::vector<icu::UnicodeString> pieces = cut(latin ? latinCut() : generalCut(), paragraph);
  bool noSpace = VupaLanguages::isNoSpaceLanguage(language);
  if (!latin && !noSpace) pieces = mergeAfterAbbreviations(std::move(pieces));
  std::vector<std::string> sentences;
  for (const icu::UnicodeString &piece : pieces)
    if (!noSpace || !piece.isEmpty()) sentences.push_back(toUtf8(piece));
  return sentences;
}

}  // namespace zelvan::VupaMTText
