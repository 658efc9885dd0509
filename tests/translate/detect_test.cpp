/*
 * Checks VupaMTDetect on a table of texts, each with its candidate languages and the language
 * expected, all with the same shorthand table. The rows pin the boundaries: a single kana among
 * Latin gives "ja", two Greek letters among Latin stay "en" while three give "el", one Urdu letter
 * gives "ur" only in a short text, and an accented word in four of words gives "vi" but in one of
 * five gives "en". Two plain tests check scriptOfLetter for single letters and the candidate list
 * built from the installed languages and the pair.
 */
#include "detect.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Codes = std::vector<std::string>;

// Candidate lists always begin with vi and en; the others add French or German.
const Codes kEnVi = {"vi", "en"};
const Codes kWithFrench = {"vi", "en", "fr"};
const Codes kWithGerman = {"vi", "en", "de"};

// The name is both the test's name and what PrintTo shows.
struct DetectRow {
  const char *name;
  std::string text;
  Codes candidates;
  std::string expected;
};

// Without it, gtest prints a failing row as raw bytes.
void PrintTo(const DetectRow &row, std::ostream *os) {
  *os << row.name;
}

class Detect : public testing::TestWithParam<DetectRow> {};

TEST_P(Detect, NamesTheLanguage) {
  // Maps the abbreviations to Vietnamese words; the rows expect "ko dc" to count as Vietnamese and
  // the one-letter "k" to be ignored.
  const VupaMTText::ShorthandTable shorthand = {{"ko", "không"}, {"dc", "được"}, {"k", "không"}};
  EXPECT_EQ(VupaMTDetect::detect(GetParam().text, GetParam().candidates, shorthand),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Detect,
    testing::Values(
        DetectRow{"hiragana_and_kanji", "今日は学校へ行きます", kEnVi, "ja"},
        DetectRow{"kanji_only", "我们今天去学校", kEnVi, "zh"},
        DetectRow{"one_kana_among_latin", "hello world ー", kEnVi, "ja"},
        DetectRow{"hangul_not_installed", "안녕하세요 여러분", kEnVi, "ko"},
        DetectRow{"two_greek_letters_among_latin", "the letters αβ are used in this test", kEnVi,
                  "en"},
        DetectRow{"three_greek_letters", "the letters αβγ are used in this test", kEnVi, "el"},
        DetectRow{"greek_third_of_latin", "αβ text", kEnVi, "el"},
        DetectRow{"persian_letter_gaf", "گفتگو با دوستان خوب است", kEnVi, "fa"},
        DetectRow{"one_urdu_letter_short_text", "بڑا", kEnVi, "ur"},
        DetectRow{"one_urdu_letter_long_text", "بڑا مرحبا بكم في المدينة الجميلة", kEnVi, "ar"},
        DetectRow{"two_urdu_letters", "بڑا گھر ہے یہاں اور وہاں بہت سارے لوگ", kEnVi, "ur"},
        DetectRow{"arabic", "مرحبا بكم في المدينة", kEnVi, "ar"},
        DetectRow{"ukrainian_letter", "Привіт, як справи? Їжак", kEnVi, "uk"},
        DetectRow{"cyrillic_without_marks", "Привет как дела", kEnVi, "ru"},
        DetectRow{"russian_letter", "Это хорошо", kEnVi, "ru"},
        DetectRow{"hebrew", "שלום עולם", kEnVi, "he"}, DetectRow{"thai", "สวัสดีครับ", kEnVi, "th"},
        DetectRow{"devanagari", "नमस्ते दुनिया", kEnVi, "hi"},
        DetectRow{"bengali", "আমি ভাত খাই", kEnVi, "bn"},
        DetectRow{"armenian_is_other", "Բարեւ ձեզ", kEnVi, "en"},
        DetectRow{"digits_and_punctuation", "12345 !!! 3.14 -- ?", kEnVi, "en"},
        DetectRow{"english_sentence", "The cat is on the table", kWithFrench, "en"},
        DetectRow{"french_function_words",
                  "Le chat est sur la table et les enfants sont dans la "
                  "maison",
                  kWithFrench, "fr"},
        DetectRow{"german_accents", "Die Straße ist schön und groß", kWithGerman, "de"},
        DetectRow{"vietnamese", "Tôi đang học tiếng Việt", kEnVi, "vi"},
        DetectRow{"vietnamese_only_letter_beats_french", "Tôi đi học et la table", kWithFrench,
                  "vi"},
        DetectRow{"shorthand_abbreviations", "ko dc roi", kEnVi, "vi"},
        DetectRow{"one_letter_abbreviation_ignored", "k is fine here", kEnVi, "en"},
        DetectRow{"quarter_of_words_accented", "café is very good", kEnVi, "vi"},
        DetectRow{"fifth_of_words_accented", "café is very good now", kEnVi, "en"},
        DetectRow{"english_with_others_unscored", "nothing matches here", kWithFrench, "en"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Detect, LatinLetterAboveCombiningMarks) {
  // U+1EA1 is the precomposed small a with dot below, counted as Latin; Armenian (U+0531) falls to
  // "Other"; the halfwidth prolonged sound mark U+FF70 counts as kana.
  EXPECT_EQ(VupaMTDetect::scriptOfLetter(U'\u1EA1'), "Latn");
  EXPECT_EQ(VupaMTDetect::scriptOfLetter(U'\u0531'), "Other");
  EXPECT_EQ(VupaMTDetect::scriptOfLetter(U'z'), "Latn");
  EXPECT_EQ(VupaMTDetect::scriptOfLetter(U'\uFF70'), "Kana");
  EXPECT_EQ(VupaMTDetect::scriptOfLetter(U'\u04FF'), "Cyrl");
}

// The result starts with vi and en, then the other known codes in catalogue order, with duplicates
// and unknown codes dropped.
TEST(Candidates, InstalledAndPairLanguagesInCatalogueOrder) {
  EXPECT_EQ(VupaMTDetect::candidates({"en", "fr", "ko"}, "vi", "en"),
            (Codes{"vi", "en", "ko", "fr"}));
  EXPECT_EQ(VupaMTDetect::candidates({}, "de", "ja"), (Codes{"vi", "en", "ja", "de"}));
  // Neither "xx" nor "yy" is a catalogue language, so only vi and en remain.
  EXPECT_EQ(VupaMTDetect::candidates({"xx"}, "xx", "yy"), kEnVi);
}

}  // namespace
}  // namespace zelvan
