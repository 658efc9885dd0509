/*
 * Guesses a language code for a text by first counting its letters per script. A non-Latin script
 * that dominates decides at once: by letter counts for Arabic-script and Cyrillic text, by kana
 * for Japanese, or else through the script-to-language table. Otherwise the lower-cased text goes
 * to latinLanguage with the candidate list and shorthand table. scriptOfLetter maps a code point
 * to a script name through the range table, and candidates builds the list of languages that Latin
 * text is scored against.
 */
#include "detect.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "language_tables.h"
#include "languages.h"
#include "latin_score.h"
#include "patterns.h"

namespace zelvan::VupaMTDetect {

namespace {

using VupaLanguages::LetterSet;
using VupaMTText::toUtf32;

struct ScriptCount {
  std::string_view script;
  size_t count;
};

// A general-category mask test that is true for every letter category; digits, marks and
// punctuation do not count.
bool isLetter(char32_t c) {
  return (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) != 0;
}

// Letter counts per script, in order of each script's first letter in the text.
std::vector<ScriptCount> scriptHistogram(const std::u32string &text) {
  // A linear search per letter is enough, since a text holds only a handful of scripts.
  std::vector<ScriptCount> histogram;
  for (char32_t c : text) {
    if (!isLetter(c)) continue;
    std::string_view script = scriptOfLetter(c);
    auto it = std::find_if(histogram.begin(), histogram.end(),
                           [&](const ScriptCount &entry) { return entry.script == script; });
    if (it == histogram.end())
      histogram.push_back({script, 1});
    else
      ++it->count;
  }
  return histogram;
}

size_t countIn(const std::u32string &text, const LetterSet &set) {
  return size_t(std::count_if(text.begin(), text.end(), [&](char32_t c) { return set.count(c); }));
}

std::string arabicScriptLanguage(const std::u32string &text) {
  size_t urdu = countIn(text, VupaLanguages::urduLetters());
  size_t persian = countIn(text, VupaLanguages::persianLetters());
  size_t arabic = countIn(text, VupaLanguages::arabicLetters());
  // Urdu wins with two of its letters, or with one in a text under 21 code points. A 30-code-point
  // text with one Urdu letter falls to the Arabic/Persian comparison, and a tie there gives "ar".
  if (urdu > 1 || (urdu == 1 && text.size() < 21)) return "ur";
  return arabic < persian ? "fa" : "ar";
}

std::string cyrillicLanguage(const std::u32string &lower) {
  size_t ukrainian = countIn(lower, VupaLanguages::ukrainianLetters());
  size_t russian = countIn(lower, VupaLanguages::russianLetters());
  // A tie, including no distinctive letter at all, gives "ru".
  return ukrainian > russian ? "uk" : "ru";
}

// The language of a non-Latin script that dominates the text, or empty for Latin text.
std::string nonLatinLanguage(const std::vector<ScriptCount> &histogram, size_t latin,
                             const std::u32string &text, const icu::UnicodeString &lower) {
  const ScriptCount *top = nullptr;
  bool kana = false;
  for (const ScriptCount &entry : histogram) {
    if (entry.script == "Latn" || entry.script == "Other") continue;
    kana = kana || entry.script == "Kana";
    // Latin and Other are skipped; on equal counts the script seen first stays on top, since only
    // a strictly larger count replaces it.
    if (!top || entry.count > top->count) top = &entry;
  }
  if (!top) return {};
  // Any kana with Han or kana on top means Japanese, tested before the size rule, so a few kana
  // among kanji are enough.
  if (kana && (top->script == "Han" || top->script == "Kana")) return "ja";
  // A small non-Latin script is ignored in mostly Latin text: under 3 letters and under 30% of the
  // Latin count. With 2 Greek letters among 10 Latin, 20 < 30 and Latin scoring decides; among 6
  // Latin, 20 ≥ 18 and Greek does.
  if (top->count < 3 && top->count * 10 < latin * 3) return {};
  if (top->script == "Han") return "zh";
  if (top->script == "Arab") return arabicScriptLanguage(text);
  if (top->script == "Cyrl") return cyrillicLanguage(toUtf32(lower));
  // Scripts missing from the table give an empty string, which detect treats as Latin text.
  return std::string(VupaLanguages::languageOfScript(top->script));
}

}  // namespace

std::string_view scriptOfLetter(char32_t letter) {
  // Everything up to U+036F counts as Latin; the range table is searched only above that, and
  // U+1E00 to U+1EFF is checked only after no range matched.
  if (letter <= 0x036F) return "Latn";
  for (const VupaLanguages::ScriptRange &range : VupaLanguages::scriptRanges())
    if (letter >= range.from && letter <= range.to) return range.script;
  return letter >= 0x1E00 && letter <= 0x1EFF ? "Latn" : "Other";
}

std::vector<std::string> candidates(const std::vector<std::string> &installed, std::string_view my,
                                    std::string_view other) {
  std::vector<std::string> list;
  for (const VupaLanguages::Language &language : VupaLanguages::catalogue()) {
    std::string_view code = language.code;
    // English and Vietnamese are always included, whatever is installed.
    bool wanted = code == my || code == other || code == "en" || code == "vi" ||
                  std::find(installed.begin(), installed.end(), code) != installed.end();
    if (wanted) list.emplace_back(code);
  }
  return list;
}

std::string detect(std::string_view text, const std::vector<std::string> &candidates,
                   const VupaMTText::ShorthandTable &shorthand) {
  icu::UnicodeString source = VupaMTText::fromUtf8(text);
  std::u32string scalars = toUtf32(source);
  icu::UnicodeString lower(source);
  // The root locale lowers case without language-specific rules.
  lower.toLower(icu::Locale::getRoot());
  std::vector<ScriptCount> histogram = scriptHistogram(scalars);
  auto latin = std::find_if(histogram.begin(), histogram.end(),
                            [](const ScriptCount &entry) { return entry.script == "Latn"; });
  // No Latin letter at all gives a Latin count of 0.
  size_t latinCount = latin == histogram.end() ? 0 : latin->count;
  std::string language = nonLatinLanguage(histogram, latinCount, scalars, lower);
  return language.empty() ? latinLanguage(lower, candidates, shorthand) : language;
}

}  // namespace zelvan::VupaMTDetect
