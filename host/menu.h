// The input menu as data: titles, actions and check marks, built from the settings. Each frontend
// renders it in its own way (the IBus property list, the terminal pad's menu).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/settings.h"

namespace zelvan {

enum class VupaMenuAction {
  pickTelex,
  pickVNI,
  toggleVi,
  toggleAutoLang,
  toggleSpell,
  toggleOldTone,
  toggleLearn,
  toggleShorthand,
  togglePunct,
  toggleSuggest,
  openSettings,
};

struct VupaMenuItem {
  std::string title;                     // "" for a separator
  std::optional<VupaMenuAction> action;  // none for a separator
  bool checked = false;
  bool isSeparator() const { return !action; }
  bool operator==(const VupaMenuItem &) const = default;
};

struct VupaMenu {
  std::string title;  // "zelvan"
  std::vector<VupaMenuItem> items;
  // Shown with the items when the settings could not be saved; "" when they were.
  std::string notice = "";
  // Whether voice typing is ready, with its hotkey; a line that runs nothing, after the items.
  std::string voice = "";
};

// The menu for the settings in use; saved tells whether they could be saved. A translation line,
// when given, ends the menu and opens the settings, where the languages are chosen. An update
// line, when given, stands before the settings item and opens the settings too.
VupaMenu buildMenu(const VupaSettings &settings, bool saved = true,
                   const std::string &translation = "", const std::string &update = "");

// Makes the settings change of the action; false for actions that change no setting.
bool applyMenuAction(VupaMenuAction action, VupaSettings &settings);

}  // namespace zelvan
