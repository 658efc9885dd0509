#include "host/session.h"

#include "platform/probes.h"
#include "session_fixture.h"

namespace zelvan {
namespace {

// A key script typed into an empty field, the field afterwards, and whether the session
// consumed the last key.
struct ScriptCase {
  const char *name;
  const char *keys;
  const char *text;
  const char *marked;
  bool lastConsumed;
  const char *tail;
};
void PrintTo(const ScriptCase &c, std::ostream *out) {
  *out << c.name;
}

class TypedScripts : public SessionTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TypedScripts, LeaveTheFieldAsTheUserExpects) {
  const ScriptCase &c = GetParam();
  EXPECT_EQ(type(controller, field, c.keys), c.lastConsumed);
  EXPECT_EQ(field.text(), c.text);
  EXPECT_EQ(field.markedText(), c.marked);
  EXPECT_EQ(controller.session().tail().text(), c.tail);
  EXPECT_TRUE(field.errors().empty()) << field.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedScripts,
    ::testing::Values(
        ScriptCase{"TelexWords", "tieengs vieetj ", "tiếng việt ", "", true, "tiếng việt "},
        ScriptCase{"WordInProgressIsMarked", "vieetj", "việt", "việt", true, ""},
        // The word is committed, then the shortcut reaches the application.
        ScriptCase{"CommandWhileComposing", "vieetj{cmd+c}", "việt", "", false, "việt"},
        ScriptCase{"CapsLockIsNoModifier", "{caps:V}{caps:i}{caps:e}{caps:e}{caps:t}{caps:j}",
                   "Việt", "Việt", true, ""},
        ScriptCase{"DeleteUndoesTheLastKey", "vieetj{delete}", "viêt", "viêt", true, ""},
        // Nothing composed: the application deletes, and the record of our text shrinks.
        ScriptCase{"DeleteAfterTheWord", "vieetj {delete}", "việt", "", false, "việt"},
        ScriptCase{"LeftArrowCommitsAndForgets", "vieetj{left}", "việt", "", false, ""},
        ScriptCase{"ReturnCommitsAndKeepsTheRecord", "vieetj{return}", "việt\n", "", false, "việt"},
        // A new line after a full stop starts a new word, not a code-like run of text.
        ScriptCase{"WordAfterALineBreak", "ddi.{return}ddi ", "đi.\nđi ", "", true, "đi.đi "},
        ScriptCase{"FunctionKeyCommits", "vieetj{fn}", "việt", "", false, "việt"},
        ScriptCase{"ClickCommits", "vieetj{click}", "việt", "", false, ""},
        ScriptCase{"ToggleOffTypesPlainLetters", "{ctrl+shift+space}vieetj ", "vieetj ", "", false,
                   ""}),
    [](const auto &info) { return info.param.name; });

TEST_F(SessionTest, CommittingAWordReplacesItsMarkedTextInOneInsertion) {
  type(controller, field, "ddi ");
  auto edits = field.edits();
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(describe(edits.back()), describe({"insertText", "đi ", VupaRange::none(), {}}));
  EXPECT_EQ(field.text(), "đi ");
}

TEST_F(SessionTest, ControlShiftSpaceSwitchesEverySession) {
  VupaInputController other;
  ScriptedTextField otherField;
  other.activateServer(&otherField);
  EXPECT_TRUE(type(controller, field, "{ctrl+shift+space}"));
  EXPECT_FALSE(VupaSettingsStore::current().viEnabled);
  EXPECT_FALSE(other.session().settings().viEnabled);
  type(other, otherField, "dd");
  EXPECT_EQ(otherField.text(), "dd");
  type(controller, field, "{ctrl+shift+space}");
  EXPECT_TRUE(other.session().settings().viEnabled);
}

// A password or PIN field gets every key as typed: nothing is composed or suggested there, and
// neither Tab nor the Vietnamese toggle is taken. Once the field is no longer secret, typing
// composes again with learning back on.
TEST_F(SessionTest, ASecretFieldGetsEveryKeyAsTyped) {
  field.setSecure(true);
  for (const auto &event : parseKeys("as {tab}vieetj{delete}{ctrl+shift+space}{click}")) {
    EXPECT_FALSE(send(controller, field, event));
  }
  EXPECT_EQ(field.text(), "as vieet");
  EXPECT_TRUE(field.edits().empty());
  EXPECT_EQ(field.hint(), "");
  EXPECT_TRUE(VupaSettingsStore::current().viEnabled);
  EXPECT_EQ(controller.session().engineOptions(), 211u - 16u) << "learning is off";
  field.setSecure(false);
  type(controller, field, " ddi");
  EXPECT_EQ(field.markedText(), "đi");
  EXPECT_EQ(controller.session().engineOptions(), 211u);
}

TEST_F(SessionTest, AFieldTurningSecretGetsTheComposedWordBeforeItsKey) {
  type(controller, field, "vieetj");
  field.setSecure(true);
  EXPECT_FALSE(type(controller, field, "a"));
  EXPECT_EQ(field.text(), "việta");
  EXPECT_EQ(field.markedText(), "");
}

TEST_F(SessionTest, DeactivationCommitsIntoTheLastClient) {
  type(controller, field, "vieetj");
  controller.deactivateServer(nullptr);
  EXPECT_EQ(field.text(), "việt");
  EXPECT_EQ(field.markedText(), "");
  EXPECT_EQ(controller.session().lastClient(), nullptr);
  EXPECT_EQ(focusedClient(), nullptr);
}

TEST_F(SessionTest, AReleasedSessionLeavesNoFocusedClient) {
  {
    ScriptedTextField otherField;
    VupaInputController other;
    other.activateServer(&otherField);
    EXPECT_EQ(focusedClient(), &otherField);
  }
  EXPECT_EQ(focusedClient(), nullptr);
}

TEST_F(SessionTest, MissingEventOrClientGoesToTheApplication) {
  EXPECT_FALSE(controller.handleEvent(std::nullopt, &field));
  EXPECT_FALSE(controller.handleEvent(parseKeys("a").front(), nullptr));
  controller.commitComposition(nullptr);
  EXPECT_TRUE(field.edits().empty());
}

}  // namespace
}  // namespace zelvan
