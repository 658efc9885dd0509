// The input menu as Fcitx5 actions: one status-area action "zelvan" whose menu holds an action per
// menu item (the methods and switches checkable, separators as separators), with the line that
// says the settings could not be saved at the top when they could not. The actions are the
// process's, shared by every input context; they follow the settings and run an item's action for
// the input context the menu was opened from.
#pragma once

#include <fcitx/action.h>
#include <fcitx/instance.h>
#include <fcitx/menu.h>

#include <functional>
#include <memory>
#include <vector>

#include "host/menu.h"

namespace zelvan {

class MenuActions {
 public:
  // Runs a menu item's action for the input context (null when none is known).
  using Perform = std::function<void(VupaMenuAction, fcitx::InputContext *)>;

  MenuActions(fcitx::UserInterfaceManager &manager, Perform perform);
  ~MenuActions();
  MenuActions(const MenuActions &) = delete;
  MenuActions &operator=(const MenuActions &) = delete;

  // Titles, check marks and the notice line from the menu of the settings in use.
  void update(const VupaMenu &menu);
  fcitx::Action &root() { return root_; }

  // The registered name of the action of the item at this position ("zelvan-item-3"), and of
  // the notice line.
  static std::string itemName(std::size_t index);
  static constexpr const char *kNoticeName = "zelvan-notice";

 private:
  fcitx::SimpleAction &itemAt(std::size_t index);

  fcitx::UserInterfaceManager &manager_;
  Perform perform_;
  fcitx::SimpleAction root_;
  fcitx::Menu menu_;
  fcitx::SimpleAction notice_;
  bool noticeShown_ = false;
  std::vector<std::unique_ptr<fcitx::SimpleAction>> items_;
  std::vector<std::optional<VupaMenuAction>> actions_;  // the action of each item
};

}  // namespace zelvan
