#include "frontends/common/surrounding.h"

#include <gtest/gtest.h>

#include <vector>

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

// What happens to the field, in order: the engine commits text (replacing range), the client
// reports its text with the preedit the engine shows at that moment, the client acts on a key by
// itself, or the field loses the focus.
struct Step {
  enum { commit, report, keyToClient, focusOut } kind;
  const char *text = "";
  VupaRange range = VupaRange::none();
  std::uint32_t cursor = 0, anchor = 0;
  const char *preedit = "";
};

Step committed(const char *text, VupaRange range = VupaRange::none()) {
  return {Step::commit, text, range};
}
Step reported(const char *text, std::uint32_t cursor, const char *preedit = "",
              std::optional<std::uint32_t> anchor = std::nullopt) {
  return {Step::report, text, VupaRange::none(), cursor, anchor.value_or(cursor), preedit};
}

struct ChangeCase {
  const char *name;
  std::vector<Step> steps;
  bool changed;  // after the last report
};

void PrintTo(const ChangeCase &c, std::ostream *out) {
  *out << c.name;
}

class SurroundingChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SurroundingChange, TellsAFieldChangedUnderThePreeditFromALateReport) {
  SurroundingText s = field("xin ", 4, 4);
  for (const Step &step : GetParam().steps) {
    if (step.kind == Step::commit) {
      s.replace(step.range, step.text);
    } else if (step.kind == Step::report) {
      s.setPreedit(step.preedit);
      s.set(step.text, step.cursor, step.anchor);
    } else if (step.kind == Step::keyToClient) {
      s.clientActs();
    } else {
      s.forget();
    }
  }
  EXPECT_EQ(s.changedUnderPreedit(), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurroundingChange,
    ::testing::Values(
        ChangeCase{"EmptiedAfterShowingTheCommit",
                   {committed("chào "), reported("xin chào ", 9), reported("", 0, "người")},
                   true},
        ChangeCase{"OtherTextInItsPlace",
                   {committed("chào "), reported("xin chào ", 9), reported("hello", 5, "người")},
                   true},
        // Reports sent before the client applied the commit prove nothing.
        ChangeCase{"NeverShowedTheCommit",
                   {committed("chào "), reported("xin ", 4, "người"), reported("", 0, "người")},
                   false},
        ChangeCase{"NothingComposed",
                   {committed("chào "), reported("xin chào ", 9), reported("", 0)},
                   false},
        // Once concluded, the field is the new reference.
        ChangeCase{"ConcludedOnce",
                   {committed("chào "), reported("xin chào ", 9), reported("", 0, "người"),
                    reported("x", 1, "người")},
                   false},
        ChangeCase{
            "ThePreeditCountedInTheText",
            {committed("chào "), reported("xin chào ", 9), reported("xin chào ngư", 12, "người")},
            false},
        // An inline completion selected after the caret, the cursor at its end.
        ChangeCase{"CompletionSelectedAfterTheCommit",
                   {committed("chào "), reported("xin chào ", 9),
                    reported("xin chào bạn", 12, "người", 9)},
                   false},
        // The engine took its commit back into the preedit: nothing of it is to be shown.
        ChangeCase{"CommitTakenBackByTheEngine",
                   {committed("chào "), reported("xin chào ", 9), committed("", {4, 5}),
                    reported("xin ", 4, "chào")},
                   false},
        // Clients that send only the last characters before their cursor: enough of them to
        // show the end of a long commit, or too few.
        ChangeCase{"LongCommitCutByTheClient",
                   {committed("một câu rất dài được đọc vào "),
                    reported("ất dài được đọc vào ", 20), reported("", 0, "đây")},
                   true},
        ChangeCase{"CommitLongerThanWhatTheClientSends",
                   {committed("một câu rất dài được đọc vào "), reported("c đọc vào ", 10),
                    reported("", 0, "đây")},
                   false},
        // A Return let through to a text area that sends only its current line: the next word
        // begins before the client applied it.
        ChangeCase{"AKeyTheClientActsOn",
                   {committed("chào "), reported("xin chào ", 9), Step{Step::keyToClient},
                    reported("", 0, "tr")},
                   false},
        // Another field's text is no proof of anything.
        ChangeCase{"AnotherField",
                   {committed("chào "), reported("xin chào ", 9), Step{Step::focusOut},
                    reported("", 0, "người")},
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
