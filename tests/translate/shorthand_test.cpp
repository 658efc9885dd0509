#include "shorthand.h"

#include <gtest/gtest.h>

#include "source_text.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(Shorthand, ParsesAbbreviationsSkippingCommentsAndBadLines) {
  auto table = VupaMTText::parseShorthand(
      "# abbreviation\texpansion\nko\tkhông\nno tab here\ndc\tđược\textra\n\nko\tkhông có\nvn\t");
  EXPECT_EQ(table, (VupaMTText::ShorthandTable{{"ko", "không có"}, {"dc", "được"}, {"vn", ""}}));
}

TEST(Shorthand, UnreadableFileGivesEmptyTable) {
  EXPECT_TRUE(VupaMTText::readShorthand("/nonexistent/shorthand.tsv").empty());
  auto file = std::filesystem::temp_directory_path() / "zelvan_shorthand_test.tsv";
  std::ofstream(file) << "ko\tkhông\r\n";
  EXPECT_EQ(VupaMTText::readShorthand(file).at("ko"), "không\r");
  std::filesystem::remove(file);
}

struct ExpandRow {
  const char *name;
  std::string text, expected;
};

void PrintTo(const ExpandRow &row, std::ostream *os) {
  *os << row.name;
}

class ShorthandExpansion : public testing::TestWithParam<ExpandRow> {};

TEST_P(ShorthandExpansion, ReplacesWholeLetterRunsOnly) {
  const VupaMTText::ShorthandTable table = {
      {"ko", "không"}, {"đc", "được"}, {"vn", "Việt Nam"}, {"e", ""}};
  EXPECT_EQ(VupaMTText::expandShorthand(GetParam().text, table), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShorthandExpansion,
    testing::Values(ExpandRow{"lower_case", "tôi ko đi, đc chưa?", "tôi không đi, được chưa?"},
                    ExpandRow{"capital_first_letter", "Ko sao. Đc", "Không sao. Được"},
                    ExpandRow{"all_capitals_get_a_capital_only", "KO", "Không"},
                    ExpandRow{"expansion_kept_as_written", "ở vn", "ở Việt Nam"},
                    ExpandRow{"empty_expansion_leaves_the_word", "e ơi", "e ơi"},
                    ExpandRow{"touching_word_characters", "ko2 ko_x kok xko 5ko",
                              "ko2 ko_x kok xko 5ko"},
                    ExpandRow{"inside_placeholder_brackets", "⟦ko⟧ ⟦0⟧ ko", "⟦ko⟧ ⟦0⟧ không"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
