/*
 * Compares a translation with its source to raise warnings. checkOutput runs four independent
 * tests and appends their names in a fixed order. The tests are a word-count ratio outside
 * 0.4–2.5, three equal words in a row, a source question that is no longer one, and any
 * placeholder the caller reports missing.
 */
#include "output_check.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>

#include "languages.h"
#include "patterns.h"

namespace zelvan::VupaMTText {

namespace {

bool lengthChanged(std::string_view source, std::string_view output, std::string_view from,
                   std::string_view to) {
  size_t sourceWords = wordCount(source);
  // Sources under four words never warn. With 10 source words, an output of 3 words (0.3) or 26
  // words (2.6) warns, while 4 to 25 words pass.
  if (sourceWords < 4 || VupaLanguages::isNoSpaceLanguage(from) ||
      VupaLanguages::isNoSpaceLanguage(to))
    return false;
  double ratio = double(wordCount(output)) / double(sourceWords);
  return ratio < 0.4 || ratio > 2.5;
}

bool repeatsWord(std::string_view output) {
  static const Pattern word = Pattern::compile("\\w+");
  icu::UnicodeString text = fromUtf8(output);
  // Root-locale lower-casing makes "The the THE" count as a repeat.
  text.toLower(icu::Locale::getRoot());
  std::vector<icu::UnicodeString> words;
  forEachMatch(word, text, [&](icu::RegexMatcher &m) { words.push_back(group(m, 0)); });
  for (size_t i = 2; i < words.size(); ++i)
    if (words[i] == words[i - 1] && words[i] == words[i - 2]) return true;
  return false;
}

// Whether the text, without trailing white space, ends with a question mark of the language.
bool endsWithQuestion(std::string_view text, std::string_view language) {
  icu::UnicodeString s = fromUtf8(text);
  int32_t end = s.length();
  while (end > 0 && u_isUWhiteSpace(s.char32At(end - 1))) end = s.moveIndex32(end, -1);
  if (end == 0) return false;
  UChar32 last = s.char32At(end - 1);
  // The ASCII, fullwidth and Arabic question marks count everywhere; ";" counts only for Greek.
  return last == u'?' || last == 0xFF1F || last == 0x061F || (language == "el" && last == u';');
}

}  // namespace

std::vector<std::string> checkOutput(std::string_view source, std::string_view output,
                                     const std::vector<size_t> &missing, std::string_view from,
                                     std::string_view to) {
  std::vector<std::string> warnings;
  if (lengthChanged(source, output, from, to)) warnings.emplace_back("length");
  if (repeatsWord(output)) warnings.emplace_back("repeat");
  // Only a lost question warns; an output question where the source had none does not.
  if (endsWithQuestion(source, from) && !endsWithQuestion(output, to))
    warnings.emplace_back("question");
  if (!missing.empty()) warnings.emplace_back("kept_lost");
  return warnings;
}

size_t wordCount(std::string_view text) {
  icu::UnicodeString s = fromUtf8(text);
  size_t words = 0;
  bool inWord = false;
  // A word is counted at each start of a non-space run, e.g. "  a  bc " gives 2.
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    bool space = u_isUWhiteSpace(s.char32At(i));
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

}  // namespace zelvan::VupaMTText
