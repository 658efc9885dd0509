// Typing through a real fcitx5 on a private bus into a modelled text field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "field_client.h"
#include "private_fcitx5.h"
#include "test_panel.h"
#include "tests/frontends/typing_scripts.h"

namespace zelvan::test {
namespace {

std::string contentsOf(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ThroughFcitx5 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateFcitx5::canLoadTheAddon()) GTEST_SKIP() << "fcitx5 cannot load a sanitized addon";
    fcitx5 = std::make_unique<PrivateFcitx5>();
    ASSERT_TRUE(fcitx5->ok()) << fcitx5->error();
    panel = std::make_unique<TestPanel>(fcitx5->bus());
    ASSERT_TRUE(panel->ok());
    field = std::make_unique<FieldClient>(fcitx5->bus());
    ASSERT_TRUE(field->ok()) << field->error();
  }
  void TearDown() override {
    field.reset();
    panel.reset();
    fcitx5.reset();
  }
  std::string settings() const { return contentsOf(fcitx5->settingsFile()); }
  std::unique_ptr<PrivateFcitx5> fcitx5;
  std::unique_ptr<TestPanel> panel;
  std::unique_ptr<FieldClient> field;
};

TEST_F(ThroughFcitx5, ComposesInAnUnderlinedPreeditAndCommitsAtTheWordBoundary) {
  field->type("chaof");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->preedit(), "chào");
  EXPECT_TRUE(field->preeditUnderlinedNotCommitted());
  field->type(" vieetj");
  EXPECT_EQ(field->text(), "chào ");
  EXPECT_EQ(field->shown(), "chào việt");
}

// Without a voice model the voice hotkey shows a note for a while: work that a key leaves for
// later runs on time inside fcitx5's loop, with no other event to wake it.
TEST_F(ThroughFcitx5, TheNoteOfTheVoiceHotkeyGoesAwayByItself) {
  field->press('v', KeyState::Control | KeyState::Alt);
  ASSERT_TRUE(runUntil([&] { return !field->preedit().empty(); }, 5));
  EXPECT_TRUE(runUntil([&] { return field->preedit().empty(); }, 6));
  EXPECT_EQ(field->text(), "");
}

class TypedThroughFcitx5 : public ThroughFcitx5, public ::testing::WithParamInterface<Script> {};

TEST_P(TypedThroughFcitx5, LeaveTheFieldAsTheUserExpects) {
  checkScript(*field, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, TypedThroughFcitx5, test::typingScripts(), test::scriptName);

// A key that ends a word and must reach the application too is forwarded behind the commit, so
// a client that acts on the answer to the key first still gets the two in order.
TEST_F(ThroughFcitx5, KeysAfterAWordAreForwardedBehindIt) {
  field->type("moocs");
  EXPECT_TRUE(field->press(Keysym::Return));
  EXPECT_EQ(field->text(), "mốc\n");
  EXPECT_EQ(field->forwarded(), std::vector<std::uint32_t>{Keysym::Return});
  // With nothing to commit the key simply goes through.
  EXPECT_FALSE(field->press(Keysym::Return));
  EXPECT_EQ(field->forwarded().size(), 1U);
  EXPECT_FALSE(field->press(Keysym::ShiftL));
}

// The word being typed reaches the field once, spelt as the engine finishes it, whether the field
// loses the focus or is reset (a click elsewhere).
TEST_F(ThroughFcitx5, FocusOutAndResetLeaveTheWordOnceInTheField) {
  field->type("chaof");
  field->focusOut();
  field->focusIn();
  field->type("xin");
  field->reset();
  field->type(" ddi");
  EXPECT_EQ(field->shown(), "chàoxin đi");
}

// A password or sensitive field gets every key as typed, and nothing typed there is learned:
// deleting "as " and typing its keys again would otherwise teach that they mean á.
class SecureField : public ThroughFcitx5, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SecureField, TakesTheKeysAsTypedAndLearnsNothing) {
  field->focusOut();
  field->addCapability(GetParam());
  field->focusIn();
  field->type("tieengs as \b\b\bas ");
  EXPECT_EQ(field->shown(), "tieengs as ");
  EXPECT_TRUE(field->deletions().empty());

  field->focusOut();
  field->removeCapability(GetParam());
  field->setText("");
  field->focusIn();
  field->type("tieengs as ");
  EXPECT_EQ(field->shown(), "tiếng as ");
}

INSTANTIATE_TEST_SUITE_P(Purposes, SecureField,
                         ::testing::Values(Capability::Password, Capability::Sensitive),
                         [](const auto &info) {
                           return info.param == Capability::Password ? "Password" : "Sensitive";
                         });

// The other reading of a word common to both languages is offered in the input panel after its
// space; Tab takes it, and any other key withdraws it.
TEST_F(ThroughFcitx5, TabTakesTheSuggestionShownInThePanel) {
  field->type("as ");
  ASSERT_EQ(field->text(), "as ");
  ASSERT_TRUE(runUntil([this] { return panel->aux() == "Tab → á"; })) << panel->aux();
  field->type("x");
  EXPECT_TRUE(runUntil([this] { return panel->aux().empty(); })) << panel->aux();

  field->type(" as ");
  ASSERT_TRUE(runUntil([this] { return panel->aux() == "Tab → á"; })) << panel->aux();
  EXPECT_TRUE(field->press(Keysym::Tab));
  EXPECT_EQ(field->shown(), "as x á ");
  EXPECT_TRUE(runUntil([this] { return panel->aux().empty(); })) << panel->aux();
}

TEST_F(ThroughFcitx5, ControlShiftSpaceSwitchesVietnameseOffAndOn) {
  EXPECT_TRUE(field->press(Keysym::Space, KeyState::Control | KeyState::Shift));
  field->type("vieetj ");
  EXPECT_TRUE(field->press(Keysym::Space, KeyState::Control | KeyState::Shift));
  field->type("vieetj ");
  EXPECT_EQ(field->shown(), "vieetj việt ");
}

// The input menu is one status-area action whose menu holds the items; choosing one changes the
// settings (saved to the settings file) after committing the word being typed under the old ones.
TEST_F(ThroughFcitx5, MenuItemsChangeTheSettings) {
  ASSERT_TRUE(runUntil([this] {
    for (const auto &p : panel->properties()) {
      if (p.name == "zelvan-menu" && p.hasMenu) return true;
    }
    return false;
  }));
  panel->trigger("zelvan-menu");
  ASSERT_TRUE(runUntil([this] { return panel->menuEntry("VNI") != nullptr; }));
  for (const char *title : {"Telex", "Gõ tiếng Việt (Ctrl+Shift+Space)", "Tự nhận tiếng Anh",
                            "Gợi ý từ nước đôi (Tab)", "Cài đặt zelvan…"}) {
    EXPECT_NE(panel->menuEntry(title), nullptr) << title;
  }

  field->type("ddi");
  panel->trigger(panel->menuEntry("VNI")->name);
  ASSERT_TRUE(runUntil([this] {
    return settings().find("\"method.vni\": true") != std::string::npos;
  })) << settings();
  // The commit travels over the bus, the settings through the file system.
  EXPECT_TRUE(runUntil([this] { return field->text() == "đi"; })) << field->text();
  field->type(" a1");
  EXPECT_EQ(field->shown(), "đi á");

  panel->trigger(panel->menuEntry("Gõ tiếng Việt (Ctrl+Shift+Space)")->name);
  ASSERT_TRUE(runUntil([this] {
    return settings().find("\"viEnabled\": false") != std::string::npos;
  })) << settings();
  field->type(" a1");
  EXPECT_EQ(field->shown(), "đi á a1");
}

// A change another program makes to the settings file reaches the addon at once: fcitx5 runs its
// own event loop, in which the file is watched too.
TEST_F(ThroughFcitx5, SettingsChangedByAnotherProgramApplyAtOnce) {
  std::filesystem::create_directories(fcitx5->settingsFile().parent_path());
  std::filesystem::path written = fcitx5->settingsFile().string() + ".new";
  std::ofstream(written) << "{\"method.vni\": true}\n";
  std::filesystem::rename(written, fcitx5->settingsFile());
  EXPECT_TRUE(runUntil(
      [this] {
        field->setText("");
        field->type("a1 ");
        return field->text() == "á ";
      },
      10))
      << field->text();
}

// Deletes "as " (English by default) and types the same keys again: they were meant as á. What
// was learned is saved when the field loses the focus (in the background, while fcitx5 goes on),
// or else when fcitx5 ends and unloads the addon (before it is gone).
class LearnedData : public ThroughFcitx5, public ::testing::WithParamInterface<bool> {};

TEST_P(LearnedData, IsSavedWhenTheFieldLosesTheFocusOrTheAddonUnloads) {
  field->type("as \b\b\bas ");
  ASSERT_EQ(field->text(), "á ");
  std::filesystem::path file = fcitx5->home() / "data" / "zelvan" / "user.tsv";
  auto learned = [&] { return contentsOf(file).find("\no\tas\tv\t") != std::string::npos; };
  if (GetParam()) {
    field->focusOut();
    EXPECT_TRUE(runUntil(learned)) << contentsOf(file);
  } else {
    field.reset();
    ASSERT_TRUE(fcitx5->terminateFcitx5());
    EXPECT_TRUE(learned()) << contentsOf(file);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, LearnedData, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "FocusLoss" : "Unload"; });

}  // namespace
}  // namespace zelvan::test
