#include "host/tail.h"
#include "platform/utf.h"
#include "session_fixture.h"

namespace zelvan {
namespace {

// One engine edit applied to a field the session typed into: the text the session inserted
// (its tail), what the field holds and shows as marked text, whether it gives its text, the
// edit, the one insertion that must reach the field, and whether the caret may have moved since
// the session typed (a reset).
struct EditCase {
  const char *name;
  const char *typed;
  const char *before;  // the field's text before the edit, caret at the end
  const char *marked;  // marked text shown after it
  bool refusesText;
  const char *commit;
  int deleted;
  ScriptedTextField::Call insertion;
  const char *after;
  bool caretMoved = false;
};
void PrintTo(const EditCase &c, std::ostream *out) {
  *out << c.name;
}

class Edits : public SessionTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Edits, DeleteOnlyWhatTheSessionCanConfirm) {
  const EditCase &c = GetParam();
  VupaSession &session = controller.session();
  session.appendTail(c.typed);
  field.setText(c.before);
  if (c.caretMoved) controller.commitComposition(&field);
  if (*c.marked) session.showPreedit(c.marked, field);
  field.refuseText(c.refusesText);
  field.clearCalls();
  session.applyEdit(c.commit, c.deleted, field);
  auto edits = field.edits();
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(describe(edits[0]), describe(c.insertion));
  EXPECT_EQ(field.text(), c.after);
  EXPECT_EQ(session.shownPreedit(), "");
}

const auto kNone = VupaRange::none();

INSTANTIATE_TEST_SUITE_P(
    Cases, Edits,
    ::testing::Values(EditCase{"Confirmed",
                               "một hai",
                               "một hai",
                               "",
                               false,
                               "bà",
                               3,
                               {"insertText", "bà", {4, 3}, {}},
                               "một bà"},
                      // The marked text goes with the deleted text.
                      EditCase{"ConfirmedWithMarkedText",
                               "một hai",
                               "một hai",
                               "xy",
                               false,
                               "ba",
                               3,
                               {"insertText", "ba", {4, 5}, {}},
                               "một ba"},
                      // Characters outside the basic plane count two UTF-16 units.
                      EditCase{"ConfirmedAcrossSurrogates",
                               "a😀b",
                               "a😀b",
                               "",
                               false,
                               "c",
                               2,
                               {"insertText", "c", {1, 3}, {}},
                               "ac"},
                      // Someone else's text before the caret is never deleted.
                      EditCase{"TextDiffers",
                               "hai",
                               "hay",
                               "",
                               false,
                               "hài",
                               1,
                               {"insertText", "hài", kNone, {}},
                               "hayhài"},
                      EditCase{"MoreThanTheSessionTyped",
                               "ai",
                               "hai",
                               "",
                               false,
                               "hài",
                               3,
                               {"insertText", "hài", kNone, {}},
                               "haihài"},
                      // A field that hides its text: what the session typed right before the
                      // caret is replaced without positions.
                      EditCase{"RefusedTextReplacedBeforeTheCaret",
                               "toi dix ",
                               "toi dix ",
                               "",
                               true,
                               "đi ",
                               4,
                               {"replaceBeforeCaret", "đi ", {4, 0}, {}},
                               "toi đi "},
                      // Once the caret may have moved, the corrected word would follow the
                      // uncorrected one, so it is dropped together with its space.
                      EditCase{"RefusedTextShortensTheCommit",
                               "toi dix ",
                               "toi dix ",
                               "",
                               true,
                               "đi ",
                               4,
                               {"insertText", "", kNone, {}},
                               "toi dix ",
                               true},
                      EditCase{"RefusedTextTwoWords",
                               "mot hai ba ",
                               "mot hai ba ",
                               "",
                               true,
                               "hai ba bốn ",
                               7,
                               {"insertText", "bốn ", kNone, {}},
                               "mot hai ba bốn ",
                               true}),
    [](const auto &info) { return info.param.name; });

TEST(Tail, KeepsTheLastSixtyFourScalars) {
  VupaTail tail;
  std::string typed;
  for (int i = 0; i < 70; ++i) typed += i % 2 ? "ệ" : "😀";
  tail.append(typed);
  EXPECT_EQ(tail.size(), 64u);
  EXPECT_EQ(tail.atCaret(), 64u);
  EXPECT_EQ(tail.text(), fromScalars(toScalars(typed).substr(6)));
  tail.caretMayHaveMoved();
  tail.append("ab");
  tail.dropLast(1);
  EXPECT_EQ(tail.atCaret(), 1u) << "only what was typed since stands before the caret";
  tail.dropLast(100);
  EXPECT_TRUE(tail.empty());
  EXPECT_EQ(tail.atCaret(), 0u);
}

}  // namespace
}  // namespace zelvan
