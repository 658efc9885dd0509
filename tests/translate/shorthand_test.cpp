/*
 * Tests the engine's shorthand table, loaded from tab-separated text with vupa_load_dict and read
 * back with engineShorthand. It also checks the table shippedShorthand reads from the resource
 * folder, and expandShorthand, which replaces whole abbreviations and keeps a capital first
 * letter.
 */
#include "shorthand.h"

#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <string_view>

#include "source_text.h"

namespace zelvan {
namespace {

// The tests own the engine's shorthand table: each starts and ends with it empty.
class EngineShorthand : public testing::Test {
 protected:
  // Clearing in both the constructor and the destructor keeps entries from leaking into other
  // tests.
  EngineShorthand() { dict_clear('s'); }
  ~EngineShorthand() override { dict_clear('s'); }
  static void load(std::string_view file) { vupa_load_dict('s', file.data(), file.size()); }
};

TEST_F(EngineShorthand, TakesExpansionsWithoutFlagsSkippingCommentsAndBadLines) {
  // The loader drops the comment, the line without a tab, the third field, the \r and the empty
  // expansion of "x"; the later "ko" replaces the first.
  load(
      "# abbreviation\texpansion\nko\tkhông\nno tab here\ndc\tđược\tB\nvn\tViệt Nam\r\n\n"
      "ko\tkhông có\nx\t");
  EXPECT_EQ(VupaMTText::engineShorthand(),
            (VupaMTText::ShorthandTable{{"ko", "không có"}, {"dc", "được"}, {"vn", "Việt Nam"}}));
}

TEST_F(EngineShorthand, ShippedTableIsTheResourceFolders) {
  // Run from the build folder, the resource folder is the source tree's.
  EXPECT_EQ(VupaMTText::shippedShorthand().at("ko"), "không");
  EXPECT_EQ(VupaMTText::shippedShorthand().at("dc"), "được");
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

// All capitals give only a capital first letter. An empty expansion, a digit, letter or underscore
// touching the word, or ⟦ ⟧ around it all leave the word alone.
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
}  // namespace zelvan
