/*
 * Tests ScriptedTextField, a text field driven the way an input client drives one. setMarkedText
 * and insertText edit the text and are recorded, ranges count UTF-16 units, out-of-range edits are
 * refused and noted in errors(), switches make it refuse text or ranges, and the application...
 * methods edit the text without being recorded as client calls.
 */
#include "platform/testing/scripted_text_field.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Call = ScriptedTextField::Call;
const VupaRange kNone = VupaRange::none();

TEST(ScriptedTextField, MarkedTextThenCommitReplacesTheMarkedText) {
  ScriptedTextField field("xin ");
  // The {2, 0} selection puts the caret at the end of the two-unit marked text, and kNone gives no
  // replacement range.
  field.setMarkedText("ch", {2, 0}, kNone);
  field.setMarkedText("chà", {3, 0}, kNone);
  EXPECT_EQ(field.text(), "xin chà");
  EXPECT_EQ(field.markedText(), "chà");
  // The marked text starts at 4, after "xin ", and is 3 units long because "à" is one UTF-16 unit;
  // the caret is then at 4 + 3 = 7.
  EXPECT_EQ(field.markedRange(), (VupaRange{4, 3}));
  EXPECT_EQ(field.selectedRange(), (VupaRange{7, 0}));
  // Without a replacement range, the insert takes the marked text's place, leaving the caret at 8.
  field.insertText("chào", kNone);
  EXPECT_EQ(field.text(), "xin chào");
  EXPECT_EQ(field.markedRange().location, VupaRange::NotFound);
  EXPECT_EQ(field.selection(), (VupaRange{8, 0}));
  field.setMarkedText("", {0, 0}, kNone);  // clearing shows nothing and changes nothing
  EXPECT_EQ(field.text(), "xin chào");
  // All four calls are recorded, the clearing one included.
  EXPECT_EQ(field.edits().size(), 4u);
  EXPECT_EQ(describe(field.edits()[0]), "setMarkedText(\"ch\", {2, 0}, {NotFound, NotFound})");
}

TEST(ScriptedTextField, ReplacementRangesCountUtf16Units) {
  // The emoji takes units 0 and 1 and the space unit 2, so "tieng" spans units 3 to 7.
  ScriptedTextField field("😀 tieng");  // the emoji is two units
  EXPECT_EQ(field.substring({0, 2}), "😀");
  EXPECT_EQ(field.substring({3, 5}), "tieng");
  field.setMarkedText("x", {1, 0}, kNone);
  // The marked "x" lands at the caret, unit 8 at the end, so {3, 6} covers units 3 to 8.
  field.insertText("tiếng", {3, 6});  // "tieng" and the marked "x"
  EXPECT_EQ(field.text(), "😀 tiếng");
  EXPECT_TRUE(field.errors().empty());
}

TEST(ScriptedTextField, RangesOutsideTheTextAreRefusedAndRecorded) {
  ScriptedTextField field("abc");
  // {2, 5} runs past the end of the three-unit text and {-1, 1} starts before it; both are refused
  // and the text stays "abc".
  field.insertText("z", {2, 5});
  field.insertText("z", {-1, 1});
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(field.errors().size(), 2u);
  EXPECT_EQ(field.substring({2, 5}), std::nullopt);
}

TEST(ScriptedTextField, SwitchesMakeItBehaveLikeAGuardedField) {
  ScriptedTextField field("abc");
  field.refuseText(true);
  EXPECT_EQ(field.substring({0, 1}), std::nullopt);
  field.refuseRanges(true);
  EXPECT_FALSE(field.selectedRange().found());
  EXPECT_FALSE(field.markedRange().found());
  field.setCaretRect({});
  EXPECT_TRUE(field.caretRect().isZero());
  // With ranges refused, the field still knows its own caret at the end and inserts there.
  field.insertText("d", kNone);  // still inserts at its own caret
  EXPECT_EQ(field.text(), "abcd");
}

TEST(ScriptedTextField, ApplicationEditsActLikeTheApplication) {
  ScriptedTextField field("a😀");
  field.applicationBackspace();  // removes the whole pair
  EXPECT_EQ(field.text(), "a");
  field.applicationClick(0);
  field.applicationInsert("b");
  EXPECT_EQ(field.text(), "ba");
  field.select({0, 2});
  field.applicationBackspace();
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(field.calls().empty());  // the application's own edits are not client calls
}

}  // namespace
}  // namespace zelvan
