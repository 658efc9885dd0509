/*
 * Checks the warning names checkOutput returns for a source, its translation, the indices of lost
 * placeholders and the language pair, and how wordCount splits text. Each row exercises one rule:
 * "length" for word counts too far apart, "repeat" for a word used three times in any case,
 * "question" for a question whose output is no question, and "kept_lost" for any lost placeholder.
 * The last row shows all four coming back in that order.
 */
#include "output_check.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Warnings = std::vector<std::string>;

struct CheckRow {
  const char *name;
  std::string source, output;
  std::vector<size_t> missing;
  std::string from, to;
  Warnings expected;
};

void PrintTo(const CheckRow &row, std::ostream *os) {
  *os << row.name;
}

class CheckOutput : public testing::TestWithParam<CheckRow> {};

TEST_P(CheckOutput, RaisesWarnings) {
  const CheckRow &row = GetParam();
  EXPECT_EQ(VupaMTText::checkOutput(row.source, row.output, row.missing, row.from, row.to),
            row.expected);
}

// Four source words to one output word is flagged, while three words never are; 5 to 2 and 4 to 10
// pass, but 4 to 11 does not. A zh target or th source skips the count, and ";" counts as a
// question mark only for el.
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckOutput,
    testing::Values(
        CheckRow{"four_words_to_one", "one two three four", "một", {}, "en", "vi", {"length"}},
        CheckRow{"three_words_never", "one two three", "một", {}, "en", "vi", {}},
        CheckRow{"lower_bound_allowed", "a b c d e", "x y", {}, "en", "vi", {}},
        CheckRow{"upper_bound_allowed", "a b c d", "a b c d e f g h i j", {}, "en", "vi", {}},
        CheckRow{
            "above_upper_bound", "a b c d", "a b c d e f g h i j k", {}, "en", "vi", {"length"}},
        CheckRow{"chinese_target_exempt", "one two three four", "你好", {}, "en", "zh", {}},
        CheckRow{"thai_source_exempt", "a b c d", "x", {}, "th", "en", {}},
        CheckRow{"word_three_times", "so so", "rất rất RẤT tốt", {}, "en", "vi", {"repeat"}},
        CheckRow{"word_twice_fine", "so so", "rất rất tốt", {}, "en", "vi", {}},
        CheckRow{"question_lost", "Bạn khỏe không?", "How are you.", {}, "vi", "en", {"question"}},
        CheckRow{"full_width_question_kept", "Are you ok?  ", "你好吗？  ", {}, "en", "zh", {}},
        CheckRow{
            "greek_question_source", "Τι κάνεις;", "How are you.", {}, "el", "en", {"question"}},
        CheckRow{"greek_question_target", "How?", "Πώς;", {}, "en", "el", {}},
        CheckRow{"semicolon_not_question_elsewhere", "a; b;", "x", {}, "en", "vi", {}},
        CheckRow{"token_lost", "see ⟦0⟧", "xem", {0}, "en", "vi", {"kept_lost"}},
        CheckRow{"all_in_order",
                 "Is this one two three four five six seven ok?",
                 "ok ok ok",
                 {1},
                 "en",
                 "fr",
                 {"length", "repeat", "question", "kept_lost"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WordCount, CountsRunsOfNonWhiteSpace) {
  EXPECT_EQ(VupaMTText::wordCount(""), 0u);
  EXPECT_EQ(VupaMTText::wordCount("   "), 0u);
  EXPECT_EQ(VupaMTText::wordCount("  a  b,c "), 2u);
  // Non-breaking and ideographic spaces separate words too, while a comma does not, so "b,c" is
  // one word.
  EXPECT_EQ(VupaMTText::wordCount("a\tb\nc\u00a0d\u3000e"), 5u);
}

}  // namespace
}  // namespace zelvan
