// Vietnamese source clean-up inside preparation: the sentence fixer's round trip, and the
// protected pieces, which neither shorthand nor the fixer may touch.
#include "source_text.h"

#include <gtest/gtest.h>

#include "vupa_internal.h"

namespace zelvan {
namespace {

using VupaMTText::TokenList;
using namespace std::string_literals;

struct NormalizeRow {
  const char *name;
  std::string text, expected;
};

void PrintTo(const NormalizeRow &row, std::ostream *os) {
  *os << row.name;
}

class Normalization : public testing::TestWithParam<NormalizeRow> {};

// hòa becomes hoà, with the tone mark moving to the second vowel.
TEST_P(Normalization, FixesToneStyleAndLosesNothing) {
  EXPECT_EQ(VupaMTText::normalizeVietnameseSource(GetParam().text), GetParam().expected);
}

// The s suffix keeps the NUL inside the string, so text after it must be fixed too; the 3000 dots
// before the word check that long input is read to its end.
INSTANTIATE_TEST_SUITE_P(
    Rows, Normalization,
    testing::Values(NormalizeRow{"new_tone_style", "Tôi đi hòa bình.", "Tôi đi hoà bình."},
                    NormalizeRow{"nothing_to_fix", "Tôi đi hoà bình.", "Tôi đi hoà bình."},
                    NormalizeRow{"empty", "", ""},
                    NormalizeRow{"text_after_a_nul_byte", "hòa\0thủy"s, "hoà\0thuỷ"s},
                    NormalizeRow{"beyond_a_thousand_runs", std::string(3000, '.') + " hòa",
                                 std::string(3000, '.') + " hoà"}),
    [](const auto &info) { return std::string(info.param.name); });

// A correction far longer than the word it replaces: the result outgrows the first buffer.
TEST(Normalization, OutputLongerThanItsFirstBufferIsWhole) {
  const std::string longWord(90, 'a');
  // Adds a 'c' table entry correcting "x" to 90 letters, and stops the test unless the call
  // returns 1.
  ASSERT_EQ(dict_add('c', "x", longWord.c_str(), 1), 1);
  std::string text, expected;
  // 3000 copies of "x " make 6000 bytes, but the fixed text is 3000 × 91 = 273000 bytes.
  for (int i = 0; i < 3000; ++i) text += "x ", expected += longWord + " ";
  std::string fixed = VupaMTText::normalizeVietnameseSource(text);
  // Cleared so later tests normalise without the added entry.
  dict_clear('c');
  EXPECT_EQ(fixed, expected);
}

struct PrepareRow {
  const char *name;
  std::string text, from, to;
  // text holds placeholders as sent to translation; prepared is the same cleaned text with the
  // tokens in place.
  std::string expected, prepared;
  TokenList tokens;
};

void PrintTo(const PrepareRow &row, std::ostream *os) {
  *os << row.name;
}

class Preparation : public testing::TestWithParam<PrepareRow> {};

TEST_P(Preparation, CleansVietnameseAroundProtectedTokens) {
  const VupaMTText::ShorthandTable table = {{"ko", "không"}, {"dc", "được"}};
  const PrepareRow &row = GetParam();
  VupaMTText::PreparedSource source = VupaMTText::prepareSource(row.text, row.from, row.to, table);
  EXPECT_EQ(source.text, row.expected);
  EXPECT_EQ(source.prepared, row.prepared);
  EXPECT_EQ(source.tokens, row.tokens);
}

// Only a vi source is expanded and tone-fixed, and tokens keep "ko" and "hòa" as written. An en
// source still gets glossary placeholders but no shorthand, and fr is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Rows, Preparation,
    testing::Values(
        PrepareRow{"vietnamese_expanded_and_fixed",
                   "Ko đi hòa bình dc.",
                   "vi",
                   "en",
                   "Không đi hoà bình được.",
                   "Không đi hoà bình được.",
                   {}},
        PrepareRow{"tokens_untouched",
                   "ko mở https://hòa.vn/ko thủy_điện và ~/hòa/ko nhé",
                   "vi",
                   "en",
                   "không mở ⟦0⟧ ⟦1⟧ và ⟦2⟧ nhé",
                   "không mở https://hòa.vn/ko thủy_điện và ~/hòa/ko nhé",
                   {"https://hòa.vn/ko", "thủy_điện", "~/hòa/ko"}},
        PrepareRow{
            "english_source_untouched", "ko hòa dc", "en", "vi", "ko hòa dc", "ko hòa dc", {}},
        PrepareRow{"glossary_after_clean_up",
                   "ko deploy the build",
                   "en",
                   "vi",
                   "ko ⟦0⟧ the ⟦1⟧",
                   "ko deploy the build",
                   {"deploy", "build"}},
        PrepareRow{"other_language_untouched", "ko hòa", "fr", "en", "ko hòa", "ko hòa", {}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
