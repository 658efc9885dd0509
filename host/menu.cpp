/*
 * Builds the input method's menu from the current settings and applies a chosen menu action back
 * to them. Both walk the same kToggles table, whose member pointers tie each title and action to
 * one VupaSettings flag, so one row serves both display and toggling. applyMenuAction only edits
 * the settings it is given and returns whether the action was one of its own; it saves nothing.
 */
#include "host/menu.h"

#include <array>

#include "host/voice_flow.h"

namespace zelvan {
namespace {

struct Toggle {
  const char *title;
  VupaMenuAction action;
  // A pointer to a bool member of VupaSettings, read and flipped as settings.*field.
  bool VupaSettings::*field;
};

// The switches of the menu, in the order shown.
constexpr std::array<Toggle, 8> kToggles{{
    {"Gõ tiếng Việt (Ctrl+Shift+Space)", VupaMenuAction::toggleVi, &VupaSettings::viEnabled},
    {"Tự nhận tiếng Anh", VupaMenuAction::toggleAutoLang, &VupaSettings::autoLang},
    {"Tự sửa chính tả", VupaMenuAction::toggleSpell, &VupaSettings::spell},
    {"Bỏ dấu kiểu cũ (òa, ùy)", VupaMenuAction::toggleOldTone, &VupaSettings::oldTone},
    {"Học theo cách gõ của tôi", VupaMenuAction::toggleLearn, &VupaSettings::learn},
    {"Tốc ký (ko → không, đc → được)", VupaMenuAction::toggleShorthand, &VupaSettings::shorthand},
    {"Sửa dấu câu, chữ hoa đầu câu", VupaMenuAction::togglePunct, &VupaSettings::punct},
    {"Gợi ý từ nước đôi (Tab)", VupaMenuAction::toggleSuggest, &VupaSettings::suggest},
}};

const VupaMenuItem kSeparator{};

constexpr const char *kNotSaved = "Không lưu được cài đặt (chỉ giữ đến khi thoát)";

}  // namespace

VupaMenu buildMenu(const VupaSettings &settings, bool saved, const std::string &translation,
                   const std::string &update) {
  // When saving failed, kNotSaved goes into the menu's third field; an empty text there means
  // none.
  VupaMenu menu{"zelvan", {}, saved ? "" : kNotSaved};
  menu.items.push_back({"Telex", VupaMenuAction::pickTelex, !settings.vni});
  menu.items.push_back({"VNI", VupaMenuAction::pickVNI, settings.vni});
  menu.items.push_back(kSeparator);
  for (const Toggle &toggle : kToggles) {
    menu.items.push_back({toggle.title, toggle.action, settings.*toggle.field});
  }
  menu.items.push_back(kSeparator);
  // The update and translation lines appear only when their text is not empty, and both open the
  // settings, like the settings item.
  if (!update.empty()) menu.items.push_back({update, VupaMenuAction::openSettings, false});
  menu.items.push_back({"Cài đặt zelvan…", VupaMenuAction::openSettings, false});
  if (!translation.empty())
    menu.items.push_back({translation, VupaMenuAction::openSettings, false});
  menu.voice = voiceMenuLine();
  return menu;
}

bool applyMenuAction(VupaMenuAction action, VupaSettings &settings) {
  if (action == VupaMenuAction::pickTelex || action == VupaMenuAction::pickVNI) {
    // Telex and VNI act as a pair of radio items: picking the one already selected leaves vni as
    // it is but still returns true.
    settings.vni = action == VupaMenuAction::pickVNI;
    return true;
  }
  for (const Toggle &toggle : kToggles) {
    if (toggle.action != action) continue;
    settings.*toggle.field = !(settings.*toggle.field);
    return true;
  }
  return false;
}

}  // namespace zelvan
