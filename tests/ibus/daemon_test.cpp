// Typing through a real ibus-daemon on a private bus into a modelled text field.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "field_client.h"
#include "private_ibus.h"
#include "test_panel.h"
#include "tests/frontends/typing_scripts.h"

namespace zelvan::test {
namespace {

class ThroughDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ibus.ok()) << ibus.error();
    ASSERT_TRUE(panel.ok());
    field = std::make_unique<FieldClient>(ibus.bus());
    ASSERT_TRUE(field->ok()) << field->error();
  }
  PrivateIBus ibus;
  TestPanel panel{ibus.bus()};
  std::unique_ptr<FieldClient> field;
};

TEST_F(ThroughDaemon, ComposesInAnUnderlinedPreeditAndCommitsAtTheWordBoundary) {
  field->type("chaof");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->preedit(), "chào");
  EXPECT_TRUE(field->preeditUnderlined());
  field->type(" vieetj");
  EXPECT_EQ(field->text(), "chào ");
  EXPECT_EQ(field->shown(), "chào việt");
}

class TypedThroughDaemon : public ThroughDaemon, public ::testing::WithParamInterface<Script> {};

TEST_P(TypedThroughDaemon, LeaveTheFieldAsTheUserExpects) {
  checkScript(*field, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, TypedThroughDaemon, test::typingScripts(), test::scriptName);

TEST_F(ThroughDaemon, ModifierKeysAloneLeaveTheWordComposing) {
  field->type("vieetj");
  EXPECT_FALSE(field->press(IBUS_KEY_Shift_L));
  EXPECT_FALSE(field->press(IBUS_KEY_Caps_Lock));
  EXPECT_EQ(field->preedit(), "việt");
  EXPECT_EQ(field->text(), "");
}

// A key that ends a word and must reach the application reaches it behind the word, also in a
// client in sync mode, which acts on the answer to a key before the signals that came with it.
struct KeyAfterAWord {
  const char *name;
  guint keyval;
  guint state;
  const char *text;  // the field's text afterwards
};

void PrintTo(const KeyAfterAWord &k, std::ostream *out) {
  *out << k.name;
}

class SyncClient : public ThroughDaemon, public ::testing::WithParamInterface<KeyAfterAWord> {};

TEST_P(SyncClient, GetsTheKeyAfterTheWordItEnds) {
  const KeyAfterAWord &k = GetParam();
  field->setSyncMode(true);
  field->type("moocs");
  field->press(k.keyval, k.state);
  EXPECT_EQ(field->text(), k.text);
  EXPECT_EQ(field->preedit(), "");
  ASSERT_FALSE(field->reached().empty());
  EXPECT_EQ(field->reached().back(), std::make_pair(k.keyval, std::string("mốc")));
}

INSTANTIATE_TEST_SUITE_P(Keys, SyncClient,
                         ::testing::Values(KeyAfterAWord{"Return", IBUS_KEY_Return, 0, "mốc\n"},
                                           KeyAfterAWord{"Tab", IBUS_KEY_Tab, 0, "mốc\t"},
                                           KeyAfterAWord{"Left", IBUS_KEY_Left, 0, "mốc"},
                                           KeyAfterAWord{"ControlC", IBUS_KEY_c, IBUS_CONTROL_MASK,
                                                         "mốc"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ThroughDaemon, KeysThatCommitNothingAreLetThroughUnforwarded) {
  field->setSyncMode(true);
  EXPECT_FALSE(field->press(IBUS_KEY_Return));
  field->type("moocs ");
  EXPECT_FALSE(field->press(IBUS_KEY_Return));
  EXPECT_EQ(field->text(), "\nmốc \n");
}

// The field commits the shown word by itself; the engine must neither repeat it nor carry it on.
TEST_F(ThroughDaemon, FocusOutAndClicksLeaveTheWordOnceInTheField) {
  field->type("chaof");
  field->focusOut();
  field->focusIn();
  field->type("xin");
  field->click();
  field->type(" ddi");
  EXPECT_EQ(field->shown(), "chàoxin đi");
}

// A password or PIN field gets every key as typed, and nothing typed there is learned: deleting
// "as " and typing its keys again would otherwise teach that they mean á.
class SecureField : public ThroughDaemon, public ::testing::WithParamInterface<IBusInputPurpose> {};

TEST_P(SecureField, TakesTheKeysAsTypedAndLearnsNothing) {
  ibus_input_context_set_content_type(field->context(), GetParam(), IBUS_INPUT_HINT_NONE);
  field->type("tieengs as \b\b\bas ");
  EXPECT_EQ(field->shown(), "tieengs as ");
  EXPECT_TRUE(field->deletions().empty());

  ibus_input_context_set_content_type(field->context(), IBUS_INPUT_PURPOSE_FREE_FORM,
                                      IBUS_INPUT_HINT_NONE);
  field->setText("");
  field->type("tieengs as ");
  EXPECT_EQ(field->shown(), "tiếng as ");
}

INSTANTIATE_TEST_SUITE_P(Purposes, SecureField,
                         ::testing::Values(IBUS_INPUT_PURPOSE_PASSWORD, IBUS_INPUT_PURPOSE_PIN),
                         [](const auto &info) {
                           return info.param == IBUS_INPUT_PURPOSE_PIN ? "Pin" : "Password";
                         });

// The other reading of a word common to both languages is offered beside the caret after its
// space, as a one-row lookup table, which panels place at the caret and move with it; Tab takes
// it, and any other key or leaving the field withdraws it.
TEST_F(ThroughDaemon, TabTakesTheSuggestionShownAtTheCaret) {
  field->type("as ");
  ASSERT_EQ(field->text(), "as ");
  ASSERT_TRUE(pollUntil([this] { return panel.lookupTable() == "Tab → á"; }))
      << panel.lookupTable();
  EXPECT_TRUE(field->press(IBUS_KEY_Tab));
  EXPECT_EQ(field->shown(), "á ");
  EXPECT_TRUE(pollUntil([this] { return panel.lookupTable().empty(); })) << panel.lookupTable();
}

TEST_F(ThroughDaemon, TheNextKeyOrAnotherFieldWithdrawsTheSuggestion) {
  field->type("as ");
  ASSERT_TRUE(pollUntil([this] { return panel.lookupTable() == "Tab → á"; }));
  field->type("x");
  EXPECT_TRUE(pollUntil([this] { return panel.lookupTable().empty(); })) << panel.lookupTable();
  EXPECT_EQ(field->shown(), "as x");

  field->type(" as ");
  ASSERT_TRUE(pollUntil([this] { return panel.lookupTable() == "Tab → á"; }));
  field->focusOut();
  EXPECT_TRUE(pollUntil([this] { return panel.lookupTable().empty(); })) << panel.lookupTable();
}

TEST_F(ThroughDaemon, ControlShiftSpaceSwitchesVietnameseOffAndOn) {
  EXPECT_TRUE(field->press(IBUS_KEY_space, IBUS_CONTROL_MASK | IBUS_SHIFT_MASK));
  field->type("vieetj ");
  EXPECT_TRUE(field->press(IBUS_KEY_space, IBUS_CONTROL_MASK | IBUS_SHIFT_MASK));
  field->type("vieetj ");
  EXPECT_EQ(field->shown(), "vieetj việt ");
}

// A second engine process cannot take the component's name from the one the daemon started.
TEST_F(ThroughDaemon, SecondServerReportsTheTakenNameAndFails) {
  auto second = ibus.run({ZELVAN_PROGRAM, "--ibus"});
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1);
  EXPECT_NE(
      second.errors.find("zelvan: IBusFactory(name: io.github.zelvan.inputmethod.Zelvan) failed"),
      std::string::npos)
      << second.errors;
}

// A client that gives no text (a browser) gets the deletions of text the engine typed itself
// right before the caret as BackSpace keys, and what replaces it behind them; Tab takes a
// suggestion there too. Once the caret may have moved (a click), nothing is deleted: no
// suggestion, and deletions fall back to shorter commits.
class WithoutSurroundingText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ibus.ok()) << ibus.error();
    ASSERT_TRUE(panel.ok());
    ASSERT_TRUE(field.ok()) << field.error();
  }
  bool shows(const std::string &text) {
    return pollUntil([&] { return field.shown() == text; }, 5);
  }
  PrivateIBus ibus;
  TestPanel panel{ibus.bus()};
  FieldClient field{ibus.bus(), false};
};

TEST_F(WithoutSurroundingText, TextTheEngineTypedIsDeletedWithBackSpace) {
  field.type("xin chaof .");
  EXPECT_TRUE(shows("xin chào.")) << field.shown();
  EXPECT_TRUE(field.deletions().empty());
  EXPECT_EQ(field.reached().back().first, guint{IBUS_KEY_BackSpace});
  EXPECT_EQ(field.reached().back().second, "xin chào ") << "the BackSpace comes first";

  field.type(" Toi test as ");
  ASSERT_TRUE(pollUntil([this] { return panel.lookupTable() == "Tab → á"; }))
      << panel.lookupTable();
  EXPECT_TRUE(field.press(IBUS_KEY_Tab));
  EXPECT_TRUE(shows("xin chào. Toi test á ")) << field.shown();
  // What is held back behind the BackSpaces goes out before the next key's own text.
  field.type("ddi ");
  EXPECT_TRUE(shows("xin chào. Toi test á đi ")) << field.shown();
}

TEST_F(WithoutSurroundingText, AfterAClickNothingIsDeleted) {
  field.type("as ");
  ASSERT_TRUE(pollUntil([this] { return panel.lookupTable() == "Tab → á"; }));
  field.click();
  EXPECT_TRUE(pollUntil([this] { return panel.lookupTable().empty(); })) << panel.lookupTable();
  EXPECT_FALSE(field.press(IBUS_KEY_Tab));
  field.type("xin chaof ");
  field.click();
  field.type(".");
  EXPECT_TRUE(shows("as \txin chào .")) << field.shown();
  EXPECT_TRUE(field.deletions().empty());
}

TEST_F(ThroughDaemon, MenuShowsCheckMarksAndItsItemsChangeTheSettings) {
  ASSERT_TRUE(pollUntil([this] { return panel.property("pickTelex") != nullptr; }));
  EXPECT_TRUE(panel.property("pickTelex")->checked);
  EXPECT_FALSE(panel.property("pickVNI")->checked);
  EXPECT_EQ(panel.property("pickVNI")->type, PROP_TYPE_RADIO);
  EXPECT_TRUE(panel.property("toggleVi")->checked);
  EXPECT_EQ(panel.property("openSettings")->label, "Cài đặt zelvan…");

  // Choosing VNI while a word is composed commits it under Telex first.
  field->type("ddi");
  panel.activate("pickVNI", PROP_STATE_CHECKED);
  ASSERT_TRUE(pollUntil([this] { return panel.property("pickVNI")->checked; }));
  EXPECT_EQ(field->text(), "đi");
  field->type(" a1");
  EXPECT_EQ(field->shown(), "đi á");

  panel.activate("toggleVi", PROP_STATE_UNCHECKED);
  ASSERT_TRUE(pollUntil([this] { return !panel.property("toggleVi")->checked; }));
  field->type(" a1");
  EXPECT_EQ(field->shown(), "đi á a1");
}

TEST_F(ThroughDaemon, ControlShiftSpaceUpdatesTheMenuCheckMark) {
  ASSERT_TRUE(pollUntil([this] { return panel.property("toggleVi") != nullptr; }));
  field->press(IBUS_KEY_space, IBUS_CONTROL_MASK | IBUS_SHIFT_MASK);
  EXPECT_TRUE(pollUntil([this] { return !panel.property("toggleVi")->checked; }));
}

}  // namespace
}  // namespace zelvan::test
