// The input menu as Fcitx5 actions: titles, check marks, separators and the notice line follow
// the menu of the settings, and an item runs its own action.
#include "frontends/fcitx5/menu_actions.h"

#include <fcitx/userinterfacemanager.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvan {
namespace {

struct Shown {
  std::string text;
  bool checkable, checked, separator;
  bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &s, std::ostream *out) {
  *out << s.text << (s.checkable ? (s.checked ? " [x]" : " [ ]") : "")
       << (s.separator ? " ---" : "");
}

class MenuAsActions : public ::testing::Test {
 protected:
  std::vector<Shown> shown() {
    std::vector<Shown> items;
    for (fcitx::Action *a : actions.root().menu()->actions()) {
      items.push_back(
          {a->shortText(nullptr), a->isCheckable(), a->isChecked(nullptr), a->isSeparator()});
    }
    return items;
  }
  fcitx::UserInterfaceManager manager{nullptr};
  std::vector<VupaMenuAction> performed;
  MenuActions actions{manager,
                      [this](VupaMenuAction a, fcitx::InputContext *) { performed.push_back(a); }};
};

TEST_F(MenuAsActions, FollowTheSettingsAndRunTheirItems) {
  VupaSettings settings;
  settings.viEnabled = true;
  actions.update(buildMenu(settings));
  auto items = shown();
  ASSERT_EQ(items.size(), 13U);
  EXPECT_EQ(items[0], (Shown{"Telex", true, true, false}));
  EXPECT_EQ(items[1], (Shown{"VNI", true, false, false}));
  EXPECT_TRUE(items[2].separator);
  EXPECT_EQ(items[3], (Shown{"Gõ tiếng Việt (Ctrl+Shift+Space)", true, true, false}));
  EXPECT_EQ(items[12], (Shown{"Cài đặt zelvan…", false, false, false}));

  // A setting that could not be saved puts the notice line at the top.
  settings.vni = true;
  actions.update(buildMenu(settings, false));
  items = shown();
  ASSERT_EQ(items.size(), 14U);
  EXPECT_EQ(items[0].text, "Không lưu được cài đặt (chỉ giữ đến khi thoát)");
  EXPECT_EQ(items[1], (Shown{"Telex", true, false, false}));
  EXPECT_EQ(items[2], (Shown{"VNI", true, true, false}));
  actions.update(buildMenu(settings, true));
  EXPECT_EQ(shown().size(), 13U);

  // Each item runs its own action; the notice line and separators run nothing.
  manager.lookupAction(MenuActions::itemName(1))->activate(nullptr);
  manager.lookupAction(MenuActions::itemName(2))->activate(nullptr);
  manager.lookupAction(MenuActions::kNoticeName)->activate(nullptr);
  manager.lookupAction(MenuActions::itemName(12))->activate(nullptr);
  EXPECT_EQ(performed,
            (std::vector<VupaMenuAction>{VupaMenuAction::pickVNI, VupaMenuAction::openSettings}));
}

}  // namespace
}  // namespace zelvan
