// Case of words: the transfer of a model word's capitalisation onto a replacement, the lower
// form, capitalisation in place and the all-caps test.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <cstring>
#include <string>
#include <vector>

#include "test_names.h"
#include "text.h"

namespace zelvan::test {
namespace {

struct TransferCase {
  const char *model;
  const char *replacement;
  size_t size;
  const char *expected;
};

const TransferCase kTransfer[] = {
    {"Hà", "hòa bình", 64, "Hoà bình"},  // new tone style, only the first word capitalised
    {"ko", "không", 64, "không"},
    {"Ko", "không", 64, "Không"},
    {"KO", "không", 64, "KHÔNG"},
    {"K", "không", 64, "KHÔNG"},         // a lone capital counts as all capitals
    {"HÀ", "hòa bình", 64, "HOÀ BÌNH"},  // every word in capitals
    {"ha", "HÒA BÌNH", 64, "hoà bình"},  // the replacement's own capitals go
    {"Hà", "Việt  Nam", 64, "Việt  nam"},
    {"ok1", "Không", 64, "không"},         // a model that is not a syllable gives lower case
    {"Ko", "wi-fi Nam", 64, "wi-fi nam"},  // a word that is not a syllable is kept as written
    {"Hà", "hòa bình", 9, "Hoà "},         // bình does not fit in 8 bytes: dropped whole
    {"Hà", "hòa bình", 4, ""},             // nor does Hoà in 3
    {"KO", "", 64, ""},
};

class CaseTransfer : public ::testing::TestWithParam<TransferCase> {};

TEST_P(CaseTransfer, WritesTheReplacementInTheModelsCase) {
  const TransferCase &c = GetParam();
  char out[64];
  std::memset(out, 'x', sizeof out);
  vupa_case_transfer(c.model, c.replacement, out, c.size);
  EXPECT_STREQ(out, c.expected);
  EXPECT_LT(std::strlen(out), c.size);
}

INSTANTIATE_TEST_SUITE_P(Table, CaseTransfer, ::testing::ValuesIn(kTransfer), [](const auto &info) {
  return std::to_string(info.index) + "_" + row_name(info.param.model) + "_" +
         std::to_string(info.param.size);
});

TEST(CaseTransfer, LongWordsAreCutAtACharacterAndNullsRefused) {
  std::string lo(120, 'a');
  char out[256];
  vupa_case_transfer("Ab", lo.c_str(), out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(94, 'a'));
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "ệ";  // 120 bytes, cut to 93: 31 whole characters
  vupa_case_transfer("x", wide.c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 93u);
  vupa_case_transfer(nullptr, "abc", out, sizeof out);
  EXPECT_STREQ(out, "abc");
  vupa_case_transfer("A", nullptr, out, sizeof out);
  EXPECT_STREQ(out, "");
  vupa_case_transfer("A", "abc", nullptr, 10);
  out[0] = 'z';
  vupa_case_transfer("A", "abc", out, 0);
  EXPECT_EQ(out[0], 'z');
}

TEST(LowerForm, SyllablesInTheNewStyleOtherWordsByteWise) {
  const struct {
    const char *word;
    size_t size;
    const char *lower;
  } cases[] = {{"HÒA", 32, "hoà"},         {"Việt", 32, "việt"}, {"WiFi-5", 32, "wifi-5"},
               {"ĐÀ NẴNG", 32, "ĐÀ nẴng"}, {"Việt", 4, "vi"},    {"", 32, ""}};
  for (const auto &c : cases) {
    char out[32];
    vupa_lower_form(c.word, out, c.size);
    EXPECT_STREQ(out, c.lower) << c.word;
  }
}

// The kept lower forms answer as lower_form itself, for more words than they keep (words that
// meet in one slot), words too long to keep and the empty word, first asked and asked again.
TEST(LowerForm, KeptFormsAreThoseOfTheirOwnWords) {
  const char *stems[] = {"HÒA", "Việt", "NGHIÊNG", "Thủy", "WiFi-"};
  std::vector<std::string> words = {"", std::string(30, 'A') + "ĐẶNG" + std::string(30, 'B')};
  for (int i = 0; i < 1500; ++i)
    words.push_back(stems[i % 5] + (i < 5 ? std::string() : std::to_string(i)));
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string &word : words) {
      char expected[VUPA_TEXT_SIZE];
      lower_form(word.c_str(), expected, sizeof expected);
      EXPECT_STREQ(lower_form_of(word.c_str()), expected) << word;
    }
  }
}

TEST(Capitalize, EveryLetterOfTheAlphabetInPlace) {
  const char *lower =
      "aàáảãạăằắẳẵặâầấẩẫậbcdđeèéẻẽẹêềếểễệfghiìíỉĩịjklmnoòóỏõọôồốổỗộơờớởỡợpqrstuùúủũụưừứửữựvwxy"
      "ỳýỷỹỵz";
  const char *upper =
      "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬBCDĐEÈÉẺẼẸÊỀẾỂỄỆFGHIÌÍỈĨỊJKLMNOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢPQRSTUÙÚỦŨỤƯỪỨỬỮỰVWXY"
      "ỲÝỶỸỴZ";
  const char *lp = lower, *up = upper;
  int letters = 0;
  while (*lp) {
    const char *start = lp;
    uint32_t l = utf8_get(&lp), u = utf8_get(&up);
    char word[16] = {};
    std::memcpy(word, start, static_cast<size_t>(lp - start));
    std::strcat(word, "xy");
    vupa_capitalize(word);
    char expected[16] = {};
    utf8_put(u, expected, sizeof expected);
    std::strcat(expected, "xy");
    EXPECT_STREQ(word, expected) << "letter " << l;
    ++letters;
  }
  EXPECT_EQ(letters, 93);
  char other[] = "1ab";
  vupa_capitalize(other);
  EXPECT_STREQ(other, "1ab");
  vupa_capitalize(nullptr);
}

TEST(AllCaps, SyllablesByLettersOtherWordsByBytes) {
  const struct {
    const char *word;
    int all_caps;
  } cases[] = {{"", 1},     {"K", 1},    {"VIỆT", 1}, {"Việt", 0}, {"USA", 1},
               {"USA1", 0}, {"1USA", 0}, {"k", 0},    {nullptr, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(vupa_is_all_caps(c.word), c.all_caps) << (c.word ? c.word : "null");
  }
}

}  // namespace
}  // namespace zelvan::test
