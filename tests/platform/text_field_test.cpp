/*
 * Tests TextField edits measured in UTF-16 units. A table of replacement ranges runs through both
 * insertText and setMarkedText, so both paths must accept and refuse the same ranges. Single tests
 * then cover how the next insert replaces marked text, and how deleting removes the selection or
 * else one whole character. Each test builds a fresh field, so no state carries over.
 */
#include "platform/text_field.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

// "ab😀c" is five UTF-16 units: the emoji takes two.
constexpr const char *kText = "ab😀c";

// One replacement range and the text that must result when "Z" takes its place; nullptr means the
// edit is refused.
struct RangeCase {
  const char *name;
  VupaRange replacement;
  const char *after;  // nullptr: the edit is refused and the text stays
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const RangeCase &c, std::ostream *out) {
  *out << c.name;
}

class TextFieldRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TextFieldRanges, InsertingAndMarkingFollowOneRule) {
  const auto &c = GetParam();
  // Both edit paths run on the same case, and the flag goes into each failure message to tell them
  // apart.
  for (bool marking : {false, true}) {
    TextField field(kText);
    bool accepted = marking ? field.setMarkedText("Z", VupaRange::none(), c.replacement)
                            : field.insertText("Z", c.replacement);
    EXPECT_EQ(accepted, c.after != nullptr) << "marking " << marking;
    EXPECT_EQ(field.text(), c.after ? c.after : kText) << "marking " << marking;
    // Only an accepted marking edit leaves marked text behind.
    EXPECT_EQ(field.markedText(), marking && c.after ? "Z" : "") << "marking " << marking;
    // {5, 0} is the empty range after the fifth and last unit, which is where the
    // NoneMeansTheSelection case inserts.
    if (!c.after) {
      EXPECT_EQ(field.selection(), (VupaRange{5, 0}));
    }
  }
}

// WholeSurrogatePair {2, 2} covers both units of the emoji. {4, 2} ends at 6, one unit past the
// end, so it is refused like {6, 0}. The empty range at 5 is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldRanges,
    ::testing::Values(RangeCase{"NoneMeansTheSelection", VupaRange::none(), "ab😀cZ"},
                      RangeCase{"Inside", {1, 1}, "aZ😀c"},
                      RangeCase{"WholeSurrogatePair", {2, 2}, "abZc"},
                      RangeCase{"WholeText", {0, 5}, "Z"},
                      RangeCase{"EmptyAtTheEnd", {5, 0}, "ab😀cZ"},
                      RangeCase{"StartsPastTheEnd", {6, 0}, nullptr},
                      RangeCase{"RunsPastTheEnd", {4, 2}, nullptr},
                      RangeCase{"NegativeLocation", {-1, 1}, nullptr},
                      RangeCase{"NegativeLength", {1, -1}, nullptr},
                      RangeCase{"LengthNotFound", {1, VupaRange::NotFound}, nullptr}),
    [](const auto &info) { return info.param.name; });

// "chà" goes after the four units of "xin ", so marked is {4, 3}. The selection {1, 5} counts from
// the marked start: it starts at 5 and is cut at the marked end, 7, giving length 2. The next
// insert replaces the marked text and leaves the caret at 8.
TEST(TextField, MarkedTextIsWhatTheNextEditReplaces) {
  TextField field("xin ");
  ASSERT_TRUE(field.setMarkedText("chà", {1, 5}, VupaRange::none()));
  EXPECT_EQ(field.marked(), (VupaRange{4, 3}));
  EXPECT_EQ(field.selection(), (VupaRange{5, 2})) << "the selection is cut to the marked text";
  ASSERT_TRUE(field.insertText("chào", VupaRange::none()));
  EXPECT_EQ(field.text(), "xin chào");
  EXPECT_EQ(field.marked(), std::nullopt);
  EXPECT_EQ(field.selection(), (VupaRange{8, 0}));
}

// Offset 3 falls after "a" and the two units of the emoji. Once the text is empty, {0, 1} runs
// past the end and is refused.
TEST(TextField, DeletingTakesTheSelectionElseOneCharacter) {
  TextField field;
  field.setText("a😀bc", 3);
  field.deleteBackward();  // the whole surrogate pair
  EXPECT_EQ(field.text(), "abc");
  field.deleteForward();
  EXPECT_EQ(field.text(), "ac");
  ASSERT_TRUE(field.select({0, 2}));
  field.deleteForward();
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(field.select({0, 1}));
}

}  // namespace
}  // namespace zelvan
