/*
 * Tests the input controller's menu and its actions on the session fixture. It checks the titles
 * and check marks a fresh user sees, and that each switch toggles only its own mark. Choosing VNI
 * commits the word being composed first, and a setting changes even with no client. A change that
 * cannot be saved still applies and shows a notice, while opening settings commits only into a
 * client that is given.
 */
#include "host/controller.h"

#include <fstream>

#include "platform/json_file_defaults.h"

#include "session_fixture.h"

namespace zelvan {
namespace {

using Action = VupaMenuAction;

using ControllerTest = SessionTest;

TEST_F(ControllerTest, MenuOfAFreshUser) {
  VupaMenu menu = controller.menu();
  EXPECT_EQ(menu.title, "zelvan");
  // Title and check mark for each item in menu order; an empty title stands for a separator, as
  // the loop checks with isSeparator.
  const std::vector<std::pair<std::string, bool>> expected{
      {"Telex", true},
      {"VNI", false},
      {"", false},
      {"Gõ tiếng Việt (Ctrl+Shift+Space)", true},
      {"Tự nhận tiếng Anh", true},
      {"Tự sửa chính tả", true},
      {"Bỏ dấu kiểu cũ (òa, ùy)", false},
      {"Học theo cách gõ của tôi", true},
      {"Tốc ký (ko → không, đc → được)", false},
      {"Sửa dấu câu, chữ hoa đầu câu", true},
      {"Gợi ý từ nước đôi (Tab)", true},
      {"", false},
      {"Cài đặt zelvan…", false},
      {VupaTranslationFlow::menuTitle(), false}};
  ASSERT_EQ(menu.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(menu.items[i].title, expected[i].first) << i;
    EXPECT_EQ(menu.items[i].checked, expected[i].second) << i;
    EXPECT_EQ(menu.items[i].isSeparator(), expected[i].first.empty()) << i;
  }
}

// Only the check marks, so the comparisons below ignore titles and actions.
std::vector<bool> checkMarks(const VupaMenu &menu) {
  std::vector<bool> marks;
  for (const auto &item : menu.items) marks.push_back(item.checked);
  return marks;
}

// Each switch flips its own check mark and no other, and flips it back.
TEST_F(ControllerTest, EachSwitchFlipsOnlyItsOwnCheckMark) {
  const VupaMenu menu = controller.menu();
  // Indexes 3 to 10 are the eight switches between the two separators of the fresh menu; each is
  // performed twice to show the second call restores every mark.
  for (std::size_t i = 3; i <= 10; ++i) {
    auto expected = checkMarks(menu);
    expected[i] = !expected[i];
    controller.perform(*menu.items[i].action, &field);
    EXPECT_EQ(checkMarks(controller.menu()), expected) << menu.items[i].title;
    controller.perform(*menu.items[i].action, &field);
    EXPECT_EQ(checkMarks(controller.menu()), checkMarks(menu)) << menu.items[i].title;
  }
}

TEST_F(ControllerTest, ChoosingVniCommitsTheWordWithTelexFirst) {
  type(controller, field, "vieetj");
  // The composing word is committed as Telex read it before the method changes, so the keys typed
  // afterwards are read as VNI.
  controller.perform(Action::pickVNI, nullptr);  // no client given: the last one is used
  EXPECT_EQ(field.text(), "việt");
  EXPECT_EQ(field.markedText(), "");
  EXPECT_TRUE(VupaSettingsStore::current().vni);
  // settingsPosts comes from the host fixture and counts settings-changed notifications: one
  // change, one post.
  EXPECT_EQ(settingsPosts, 1);
  type(controller, field, " vie65t ");
  EXPECT_EQ(field.text(), "việt việt ");
}

TEST_F(ControllerTest, MenuActionWithoutAnyClientStillChangesTheSetting) {
  controller.deactivateServer(&field);
  controller.perform(Action::toggleSpell, nullptr);
  EXPECT_FALSE(VupaSettingsStore::current().spell);
}

// A settings folder that cannot be made (a file is in its place): the choice applies, and the
// menu says that it was not saved until a later change is saved, the earlier choice with it.
TEST_F(ControllerTest, AChangeThatCannotBeSavedAppliesAndTheMenuSaysSo) {
  const std::filesystem::path config = learnFolder / "config";
  std::filesystem::create_directories(config);
  // A plain file named zelvan stands where the folder holding settings.json must be made, so
  // saving fails.
  std::ofstream(config / "zelvan") << "a file where the folder should be";
  Defaults::setStandard(std::make_shared<JsonFileDefaults>(config / "zelvan" / "settings.json"));
  // The defaults are registered again into the JSON store just set, so the menu starts with no
  // notice.
  VupaSettingsStore::registerDefaults();
  EXPECT_EQ(controller.menu().notice, "");
  controller.perform(Action::pickVNI, &field);
  VupaMenu menu = controller.menu();
  EXPECT_TRUE(menu.items[1].checked);
  EXPECT_EQ(menu.notice, "Không lưu được cài đặt (chỉ giữ đến khi thoát)");
  // Removing the blocking file lets the next change save, and the reread file then also holds the
  // VNI choice made while saving failed.
  std::filesystem::remove(config / "zelvan");
  controller.perform(Action::toggleSpell, &field);
  EXPECT_EQ(controller.menu().notice, "");
  JsonFileDefaults reread(config / "zelvan" / "settings.json");
  EXPECT_EQ(reread.getBool("method.vni"), true);
}

TEST_F(ControllerTest, OpenSettingsCommitsOnlyIntoTheGivenClient) {
  int opened = 0;
  // The callback runs each time the settings action is performed, counted in opened.
  VupaInputController withWindow([&opened] { ++opened; });
  withWindow.activateServer(&field);
  type(withWindow, field, "vieetj");
  // With no client given the marked text stays in place; given the field, it is committed. Both
  // calls open the window and neither posts a settings change.
  withWindow.perform(Action::openSettings, nullptr);
  EXPECT_EQ(field.markedText(), "việt");
  withWindow.perform(Action::openSettings, &field);
  EXPECT_EQ(field.markedText(), "");
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(settingsPosts, 0);
}

}  // namespace
}  // namespace zelvan
