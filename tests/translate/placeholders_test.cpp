/*
 * Covers the placeholder round trip around translation. toGenericPlaceholders rewrites ⟦n⟧ as XQn
 * for pairs other than en-vi and vi-en, and fromGenericPlaceholders turns XQn back, allowing
 * spaces inside it. restore puts token texts back by index and lists the indices it could not
 * find. repairSpacing splits a token glued to the next word where the source had a space.
 */
#include "placeholders.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

struct GenericRow {
  const char *name;
  std::string pair, received, restored;
};

void PrintTo(const GenericRow &row, std::ostream *os) {
  *os << row.name;
}

class GenericPlaceholders : public testing::TestWithParam<GenericRow> {};

TEST_P(GenericPlaceholders, ComeBackAsBracketedPlaceholders) {
  EXPECT_EQ(VupaMTText::fromGenericPlaceholders(GetParam().received, GetParam().pair),
            GetParam().restored);
}

// XQ right after a Latin letter stays as text, while after a digit it is restored; en-vi output is
// left as it is.
INSTANTIATE_TEST_SUITE_P(
    Rows, GenericPlaceholders,
    testing::Values(GenericRow{"joined", "fr-en", "voir XQ2 ici", "voir ⟦2⟧ ici"},
                    GenericRow{"space_after_q", "fr-en", "voir XQ 2", "voir ⟦2⟧"},
                    GenericRow{"space_after_x", "en-fr", "X Q2, puis", "⟦2⟧, puis"},
                    GenericRow{"both_spaces", "en-fr", "X Q 12", "⟦12⟧"},
                    GenericRow{"after_latin_letter_kept", "en-fr", "aXQ2", "aXQ2"},
                    GenericRow{"after_digit_restored", "en-fr", "1XQ2", "1⟦2⟧"},
                    GenericRow{"english_vietnamese_untouched", "en-vi", "XQ2", "XQ2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GenericPlaceholders, SentOnlyForOtherPairs) {
  EXPECT_EQ(VupaMTText::toGenericPlaceholders("xem ⟦2⟧ và ⟦10⟧", "en-de"), "xem XQ2 và XQ10");
  EXPECT_EQ(VupaMTText::toGenericPlaceholders("xem ⟦2⟧", "vi-en"), "xem ⟦2⟧");
  EXPECT_EQ(VupaMTText::toGenericPlaceholders("xem ⟦2⟧", "en-vi"), "xem ⟦2⟧");
}

TEST(Restore, LostPlaceholderIsReportedOthersRestored) {
  auto restored = VupaMTText::restore("A ⟦0⟧ B ⟦2⟧", {"x", "y", "z"});
  EXPECT_EQ(restored.text, "A x B z");
  EXPECT_EQ(restored.missing, std::vector<size_t>{1});
}

TEST(Restore, OnlyFirstCopyOfRepeatedPlaceholderIsReplaced) {
  auto restored = VupaMTText::restore("⟦0⟧ và ⟦0⟧, ⟦1⟧", {"user_id", "⟦9⟧"});
  // Only the first ⟦0⟧ is replaced, and the token text "⟦9⟧" is not scanned again.
  EXPECT_EQ(restored.text, "user_id và ⟦0⟧, ⟦9⟧");
  EXPECT_TRUE(restored.missing.empty());
}

TEST(Restore, PlaceholderNumbersAreNotPrefixes) {
  auto restored = VupaMTText::restore("⟦10⟧", std::vector<std::string>(11, "t"));
  EXPECT_EQ(restored.text, "t");
  // "⟦1" is a prefix of "⟦10⟧" but must not match it, so only index 10 is restored and indices 0
  // to 9 are missing.
  EXPECT_EQ(restored.missing.size(), 10u);
}

struct SpacingRow {
  const char *name;
  std::string output, source;
  VupaMTText::TokenList tokens;
  std::string expected;
};

void PrintTo(const SpacingRow &row, std::ostream *os) {
  *os << row.name;
}

class RepairSpacing : public testing::TestWithParam<SpacingRow> {};

TEST_P(RepairSpacing, SeparatesGluedTokensLikeTheSource) {
  EXPECT_EQ(VupaMTText::repairSpacing(GetParam().output, GetParam().source, GetParam().tokens),
            GetParam().expected);
}

// A space is only added when the source has white space followed by a word. A dash after the
// space, a token glued in the source, or punctuation after the token in the output all leave the
// text alone. Tokens are matched literally, so "." and "*" in them are plain characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, RepairSpacing,
    testing::Values(
        SpacingRow{
            "glued_word", "Xem user_idngay", "See user_id now", {"user_id"}, "Xem user_id ngay"},
        SpacingRow{"every_glued_copy", "a.cđi a.cvề", "a.c go", {"a.c"}, "a.c đi a.c về"},
        SpacingRow{"source_space_then_punctuation",
                   "user_idxong",
                   "user_id - done",
                   {"user_id"},
                   "user_idxong"},
        SpacingRow{
            "source_tab_then_word", "user_idxong", "user_id\tdone", {"user_id"}, "user_id xong"},
        SpacingRow{"glued_in_source_too", "f(x)y", "f(x)y", {"f(x)"}, "f(x)y"},
        SpacingRow{"followed_by_punctuation", "`a+b`, rồi", "`a+b` then", {"`a+b`"}, "`a+b`, rồi"},
        SpacingRow{"pattern_characters_literal",
                   "C:\\a.b*c?xong",
                   "C:\\a.b*c? done",
                   {"C:\\a.b*c?"},
                   "C:\\a.b*c? xong"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
