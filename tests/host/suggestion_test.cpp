#include <functional>
#include <string>

#include "platform/testing/recording_hint_presenter.h"
#include "session_fixture.h"

namespace zelvan {
namespace {

class SuggestionTest : public SessionTest {
 protected:
  RecordingHintPresenter hints;
};

TEST_F(SuggestionTest, OfferedAfterAnAmbiguousWordAndTakenWithTab) {
  type(controller, field, "as ");
  ASSERT_NE(hints.visibleText(), "");
  EXPECT_EQ(hints.calls().back().anchor, field.caretRect());
  std::string before = field.text();
  EXPECT_TRUE(type(controller, field, "{tab}"));
  EXPECT_NE(field.text(), before);
  EXPECT_EQ(hints.visibleText(), "");
  EXPECT_TRUE(field.errors().empty());
}

TEST_F(SuggestionTest, NextKeyHidesIt) {
  type(controller, field, "as ");
  ASSERT_NE(hints.visibleText(), "");
  type(controller, field, "x");
  EXPECT_EQ(hints.visibleText(), "");
  EXPECT_FALSE(type(controller, field, "{escape}{tab}")) << "Tab without a hint goes to the field";
}

// A field that does not give its text (a browser's): the session knows from its own record that
// the word stands right before the caret, and Tab replaces it without positions.
TEST_F(SuggestionTest, WhereTheFieldHidesItsTextOfferedAfterWhatTheSessionTyped) {
  field.refuseText(true);
  type(controller, field, "Toi test as ");
  ASSERT_NE(hints.visibleText(), "");
  field.clearCalls();
  EXPECT_TRUE(type(controller, field, "{tab}"));
  EXPECT_EQ(field.text(), "Toi test á ");
  ASSERT_EQ(field.edits().size(), 1u);
  EXPECT_EQ(field.edits()[0], (ScriptedTextField::Call{"replaceBeforeCaret", "á ", {3, 0}, {}}));
  EXPECT_EQ(hints.visibleText(), "");
}

// ... but not once the caret may have moved, where Tab would replace the wrong text: after a
// reset (a click or a focus change inside the application) or a key the application acted on.
struct Interruption {
  const char *name;
  std::function<void(VupaInputController &, ScriptedTextField &)> happen;
};

const Interruption kInterruptions[] = {
    {"reset", [](VupaInputController &c, ScriptedTextField &f) { c.commitComposition(&f); }},
    {"escape", [](VupaInputController &c, ScriptedTextField &f) { type(c, f, "{escape}"); }},
    {"click", [](VupaInputController &c, ScriptedTextField &f) { type(c, f, "{click}"); }},
};

class HiddenTextInterrupted : public SuggestionTest,
                              public ::testing::WithParamInterface<Interruption> {};

TEST_P(HiddenTextInterrupted, WithdrawsTheOffer) {
  field.refuseText(true);
  type(controller, field, "Toi test as ");
  ASSERT_NE(hints.visibleText(), "");
  GetParam().happen(controller, field);
  EXPECT_EQ(hints.visibleText(), "");
  std::string before = field.text();
  EXPECT_FALSE(type(controller, field, "{tab}"));
  EXPECT_EQ(field.text(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, HiddenTextInterrupted, ::testing::ValuesIn(kInterruptions),
                         [](const auto &info) { return std::string(info.param.name); });

// Without a stand-in presenter the suggestion shows beside the focused field and leaves with the
// focus; the next field shows its own.
TEST_F(SessionTest, TheSuggestionShowsBesideTheFocusedField) {
  type(controller, field, "as ");
  EXPECT_EQ(field.hint(), "Tab → á");
  controller.deactivateServer(&field);
  EXPECT_EQ(field.hint(), "");
  ScriptedTextField otherField;
  VupaInputController other;
  other.activateServer(&otherField);
  type(other, otherField, "as ");
  EXPECT_EQ(otherField.hint(), "Tab → á");
  EXPECT_EQ(field.hint(), "");
}

}  // namespace
}  // namespace zelvan
