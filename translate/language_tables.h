// Constant tables read by source-language detection: script ranges, stop words, accented letters
// and a few distinctive letter sets. Built once on first use, read-only afterwards.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zelvan::VupaLanguages {

using LetterSet = std::unordered_set<char32_t>;
using WordSet = std::unordered_set<std::string>;

struct ScriptRange {
  char32_t from;  // inclusive
  char32_t to;    // inclusive
  std::string_view script;
};

// Ranges naming the script of a letter above U+036F; the first range that holds it wins.
const std::vector<ScriptRange> &scriptRanges();
// The only catalogue language of a script ("Hang" -> "ko"), or empty for other scripts.
std::string_view languageOfScript(std::string_view script);
// Stop words of a language, or null when it has no list.
const WordSet *stopWords(std::string_view code);
// Accented letters typical of a language, or null when it has none listed.
const LetterSet *accentedLetters(std::string_view code);

const LetterSet &vietnameseAccentedLetters();
const LetterSet &vietnameseOnlyLetters();
const LetterSet &urduLetters();
const LetterSet &persianLetters();
const LetterSet &arabicLetters();
const LetterSet &ukrainianLetters();
const LetterSet &russianLetters();

// The Unicode scalars of a UTF-8 text as a set.
LetterSet letterSet(std::string_view utf8);

}  // namespace zelvan::VupaLanguages
