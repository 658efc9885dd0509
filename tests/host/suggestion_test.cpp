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

// The caret must follow at least one character the session can read.
TEST_F(SuggestionTest, NotOfferedWhereTheFieldHidesItsText) {
  field.refuseText(true);
  type(controller, field, "as ");
  EXPECT_EQ(hints.visibleText(), "");
  EXPECT_TRUE(hints.calls().empty());
}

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
