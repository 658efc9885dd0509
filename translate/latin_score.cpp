/*
 * Picks the language of lower-cased Latin-script text from a list of candidates. latinLanguage
 * splits the text into letter runs and counts the words that look Vietnamese: a Vietnamese
 * accented letter, or a shorthand entry of two or more letters. It keeps the candidates that are
 * Latin languages other than English and Vietnamese. With none left, it answers by the Vietnamese
 * share alone. Otherwise score() spreads each word's weight over the languages that share its stop
 * word or its accented letters, and the highest total wins, or "en" when nothing scores above
 * zero.
 */
#include "latin_score.h"

#include <algorithm>

#include "language_tables.h"
#include "languages.h"
#include "patterns.h"

namespace zelvan::VupaMTDetect {

namespace {

using VupaLanguages::LetterSet;

// prepareShares fills the shares and scoreOf only reads them, so both must see the same scored and
// candidate lists; accent and accentShare are parallel, entry i of one belonging to entry i of the
// other.
struct Word {
  std::string text;                 // UTF-8, for stop-word lookups
  std::u32string letters;           // the word's scalars
  double stopShare = 0;             // 1 / number of scored languages listing it as a stop word
  std::vector<char32_t> accent;     // distinct letters accented in some candidate language
  std::vector<double> accentShare;  // 0.5 / number of candidates whose accents hold that letter
};

std::vector<Word> wordsOf(const icu::UnicodeString &lower) {
  // unicodePattern turns "[^\W\d_]" into letters plus Nl and No numbers, so decimal digits and "_"
  // split words, e.g. "abc_12de" gives "abc" and "de".
  static const VupaMTText::Pattern letters = VupaMTText::Pattern::compile("[^\\W\\d_]+");
  std::vector<Word> words;
  VupaMTText::forEachMatch(letters, lower, [&](icu::RegexMatcher &m) {
    icu::UnicodeString word = VupaMTText::group(m, 0);
    Word entry;
    entry.text = VupaMTText::toUtf8(word);
    entry.letters = VupaMTText::toUtf32(word);
    words.push_back(std::move(entry));
  });
  return words;
}

bool looksVietnamese(const Word &word, const VupaMTText::ShorthandTable &shorthand) {
  const LetterSet &accented = VupaLanguages::vietnameseAccentedLetters();
  if (std::any_of(word.letters.begin(), word.letters.end(),
                  [&](char32_t c) { return accented.count(c) != 0; }))
    return true;
  // The length test counts scalars, so a one-letter shorthand entry never makes a word look
  // Vietnamese.
  return word.letters.size() >= 2 && shorthand.count(word.text) != 0;
}

template <typename Has>
size_t countLanguages(const std::vector<std::string> &languages, Has has) {
  return size_t(std::count_if(languages.begin(), languages.end(), has));
}

// Fills in the shares each word contributes, given the scored and the candidate languages.
void prepareShares(std::vector<Word> &words, const std::vector<std::string> &scored,
                   const std::vector<std::string> &candidates) {
  for (Word &word : words) {
    // A word in the stop lists of three scored languages gives each of them 1/3, while a word in
    // none gives nothing, so shared function words weigh less than ones unique to a language.
    size_t stop = countLanguages(scored, [&](const std::string &code) {
      return VupaLanguages::stopWords(code)->count(word.text) != 0;
    });
    word.stopShare = stop ? 1.0 / double(stop) : 0;
    // Letters are deduplicated so a letter repeated in one word adds its share only once per word.
    std::u32string distinct = word.letters;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (char32_t c : distinct) {
      // Accent shares are split over all candidates, not only the scored ones: a letter accented
      // in two candidates gives 0.25 to each. Letters that no candidate accents are not recorded.
      size_t n = countLanguages(candidates, [&](const std::string &code) {
        const LetterSet *accents = VupaLanguages::accentedLetters(code);
        return accents && accents->count(c) != 0;
      });
      if (n) word.accent.push_back(c), word.accentShare.push_back(0.5 / double(n));
    }
  }
}

double scoreOf(const std::string &code, const std::vector<Word> &words) {
  // Dereferenced without a check: this is only called with codes from the scored list, each of
  // which has a stop-word list.
  const VupaLanguages::WordSet &stop = *VupaLanguages::stopWords(code);
  const LetterSet *accents = VupaLanguages::accentedLetters(code);
  double score = 0;
  for (const Word &word : words) {
    if (stop.count(word.text)) score += word.stopShare;
    for (size_t i = 0; accents && i < word.accent.size(); ++i)
      if (accents->count(word.accent[i])) score += word.accentShare[i];
  }
  return score;
}

// The best-scoring language of the candidates; "en" unless some language scores above 0.
std::string score(std::vector<Word> &words, const std::vector<std::string> &candidates) {
  // Only candidates with a stop-word list can win, but languages without one still dilute the
  // accent shares.
  std::vector<std::string> scored;
  for (const std::string &code : candidates)
    if (VupaLanguages::stopWords(code)) scored.push_back(code);
  prepareShares(words, scored, candidates);
  std::string best = "en";
  double bestScore = 0;
  for (const std::string &code : scored) {
    double value = scoreOf(code, words);
    // The 1e-9 margin keeps rounding noise from changing the winner, so on a tie the earlier
    // language in the list keeps the lead. Starting from 0 leaves "en" unless a score is above
    // zero.
    if (value > bestScore + 1e-9) best = code, bestScore = value;
  }
  return best;
}

bool hasVietnameseOnlyLetter(const icu::UnicodeString &lower) {
  const LetterSet &only = VupaLanguages::vietnameseOnlyLetters();
  // Steps by code point so that supplementary characters are looked up whole.
  for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1))
    if (only.count(char32_t(lower.char32At(i)))) return true;
  return false;
}

}  // namespace

std::string latinLanguage(const icu::UnicodeString &lower,
                          const std::vector<std::string> &candidates,
                          const VupaMTText::ShorthandTable &shorthand) {
  std::vector<Word> words = wordsOf(lower);
  if (words.empty()) return "en";
  size_t vietnamese = size_t(std::count_if(
      words.begin(), words.end(), [&](const Word &w) { return looksVietnamese(w, shorthand); }));
  std::vector<std::string> others;
  const std::vector<std::string> &latin = VupaLanguages::latinLanguages();
  for (const std::string &code : candidates)
    if (code != "en" && code != "vi" && std::find(latin.begin(), latin.end(), code) != latin.end())
      others.push_back(code);
  // At least a quarter, in integers: 3 Vietnamese-looking words of 12 gives 12 >= 12, while 2 of
  // 12 does not.
  bool viLike = vietnamese * 4 >= words.size();
  // The answer here ignores whether "vi" or "en" are among the candidates.
  if (others.empty()) return viLike ? "vi" : "en";
  if (viLike && hasVietnameseOnlyLetter(lower)) return "vi";
  // The order sets tie-breaks: the other candidates in their given order, then English, then
  // Vietnamese, which competes only when the text looks Vietnamese.
  others.push_back("en");
  if (viLike) others.push_back("vi");
  return score(words, others);
}

}  // namespace zelvan::VupaMTDetect
