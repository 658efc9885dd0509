#include "frontends/common/surrounding.h"

#include <gtest/gtest.h>

#include "platform/utf.h"

namespace zelvan {
namespace {

using Deletion = SurroundingText::Deletion;
constexpr auto NotFound = VupaRange::NotFound;

// The whole text as the session sees it, preedit included.
std::string shown(const SurroundingText &s, std::int64_t utf16Size) {
  return s.substring({0, utf16Size}).value_or("<none>");
}

SurroundingText field(std::string_view text, std::uint32_t cursor, std::uint32_t anchor,
                      std::string_view preedit = "") {
  SurroundingText s;
  s.set(text, cursor, anchor);
  s.setPreedit(preedit);
  return s;
}

TEST(Surrounding, UnknownTextAnswersNothingAndDeletesNothing) {
  SurroundingText s;
  s.setPreedit("chà");
  EXPECT_EQ(s.selectedRange(), (VupaRange{NotFound, 0}));
  EXPECT_EQ(s.markedRange(), (VupaRange{NotFound, 0}));
  EXPECT_EQ(s.substring({0, 0}), std::nullopt);
  EXPECT_EQ(s.replace({0, 1}, "x"), std::nullopt);
  EXPECT_EQ(s.preedit(), "");
  s.set("ab", 2, 2);
  s.forget();
  EXPECT_FALSE(s.known());
}

struct RangeCase {
  const char *name;
  SurroundingText field;
  VupaRange selected, marked;
  VupaRange asked;
  std::optional<std::string> text;
};

void PrintTo(const RangeCase &c, std::ostream *out) {
  *out << c.name;
}

class SurroundingRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SurroundingRanges, CountUtf16WithThePreeditInPlace) {
  const auto &c = GetParam();
  EXPECT_EQ(c.field.selectedRange(), c.selected);
  EXPECT_EQ(c.field.markedRange(), c.marked);
  EXPECT_EQ(c.field.substring(c.asked), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurroundingRanges,
    ::testing::Values(
        RangeCase{"CaretAtEnd", field("xin chào", 8, 8), {8, 0}, {NotFound, 0}, {4, 4}, "chào"},
        RangeCase{"EmojiCountsTwoUnits", field("a😀b", 3, 3), {4, 0}, {NotFound, 0}, {1, 2}, "😀"},
        RangeCase{"SelectionBackwards", field("abcd", 1, 3), {1, 2}, {NotFound, 0}, {1, 2}, "bc"},
        RangeCase{"PreeditAtCaret", field("ab cd", 3, 3, "việ"), {6, 0}, {3, 3}, {1, 6}, "b việc"},
        RangeCase{"PreeditAfterEmoji", field("😀", 1, 1, "đ"), {3, 0}, {2, 1}, {0, 3}, "😀đ"},
        RangeCase{"CursorClampedToText", field("ab", 9, 9), {2, 0}, {NotFound, 0}, {0, 2}, "ab"},
        RangeCase{"PastTheEnd", field("ab", 2, 2), {2, 0}, {NotFound, 0}, {1, 2}, std::nullopt},
        RangeCase{
            "NegativeStart", field("ab", 2, 2), {2, 0}, {NotFound, 0}, {-1, 1}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReplaceCase {
  const char *name;
  SurroundingText field;
  VupaRange range;
  const char *text;
  std::optional<Deletion> deletion;
  const char *after;
  VupaRange caretAfter;
};

void PrintTo(const ReplaceCase &c, std::ostream *out) {
  *out << c.name;
}

class SurroundingReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(SurroundingReplace, DeletesCodePointsAndFollowsTheClient) {
  auto c = GetParam();
  EXPECT_EQ(c.field.replace(c.range, c.text), c.deletion);
  EXPECT_EQ(c.field.preedit(), "");
  EXPECT_EQ(shown(c.field, utf16Length(c.after)), c.after);
  EXPECT_EQ(c.field.selectedRange(), c.caretAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurroundingReplace,
    ::testing::Values(
        // The word before the preedit and the preedit itself become one corrected word.
        ReplaceCase{"WordAndPreedit",
                    field("tôi di", 6, 6, "hocj"),
                    {4, 6},
                    "đi học",
                    Deletion{-2, 2},
                    "tôi đi học",
                    {10, 0}},
        ReplaceCase{
            "EmojiBeforeCaret", field("x😀", 2, 2), {1, 2}, "y", Deletion{-1, 1}, "xy", {2, 0}},
        ReplaceCase{
            "CaretInsideText", field("abcd", 2, 2), {1, 1}, "ồ", Deletion{-1, 1}, "aồcd", {2, 0}},
        ReplaceCase{"OnlyThePreedit",
                    field("a ", 2, 2, "vieet"),
                    {2, 5},
                    "việt",
                    std::nullopt,
                    "a việt",
                    {6, 0}},
        // Plain insertion: the client replaces its own selection on commit.
        ReplaceCase{"AtSelection",
                    field("abcd", 3, 1),
                    VupaRange::none(),
                    "X",
                    std::nullopt,
                    "aXd",
                    {2, 0}},
        ReplaceCase{"AtPreedit",
                    field("ab", 1, 1, "ư"),
                    VupaRange::none(),
                    "ươ",
                    std::nullopt,
                    "aươb",
                    {3, 0}},
        ReplaceCase{
            "RangePastTheEnd", field("ab", 2, 2), {1, 99}, "c", Deletion{-1, 1}, "ac", {2, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
