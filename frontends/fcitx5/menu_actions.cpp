#include "frontends/fcitx5/menu_actions.h"

#include <fcitx/userinterfacemanager.h>

#include <string>

namespace zelvan {

MenuActions::MenuActions(fcitx::UserInterfaceManager &manager, Perform perform)
    : manager_(manager), perform_(std::move(perform)) {
  root_.setShortText("zelvan");
  root_.setIcon("zelvan");
  root_.setMenu(&menu_);
  manager_.registerAction("zelvan-menu", &root_);
  manager_.registerAction(kNoticeName, &notice_);
}

MenuActions::~MenuActions() {
  // The menu goes before its actions, and each action leaves the manager before it goes.
  for (auto &item : items_) menu_.removeAction(item.get());
  if (noticeShown_) menu_.removeAction(&notice_);
  for (auto &item : items_) manager_.unregisterAction(item.get());
  manager_.unregisterAction(&notice_);
  manager_.unregisterAction(&root_);
}

std::string MenuActions::itemName(std::size_t index) {
  return "zelvan-item-" + std::to_string(index);
}

fcitx::SimpleAction &MenuActions::itemAt(std::size_t index) {
  while (items_.size() <= index) {
    std::size_t position = items_.size();
    auto item = std::make_unique<fcitx::SimpleAction>();
    item->connect<fcitx::SimpleAction::Activated>([this, position](fcitx::InputContext *ic) {
      if (position < actions_.size() && actions_[position]) perform_(*actions_[position], ic);
    });
    manager_.registerAction(itemName(position), item.get());
    menu_.addAction(item.get());
    items_.push_back(std::move(item));
  }
  return *items_[index];
}

void MenuActions::update(const VupaMenu &menu) {
  actions_.clear();
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const VupaMenuItem &entry = menu.items[i];
    fcitx::SimpleAction &item = itemAt(i);
    item.setSeparator(entry.isSeparator());
    item.setCheckable(entry.action && *entry.action != VupaMenuAction::openSettings);
    item.setChecked(entry.checked);
    item.setShortText(entry.title);
    actions_.push_back(entry.action);
  }
  // A choice that could not be saved is said at the top of the menu, where the user looks after
  // making it; activating the line does nothing.
  bool showNotice = !menu.notice.empty();
  notice_.setShortText(menu.notice);
  if (showNotice && !noticeShown_) {
    auto actions = menu_.actions();
    menu_.insertAction(actions.empty() ? nullptr : actions.front(), &notice_);
  } else if (!showNotice && noticeShown_) {
    menu_.removeAction(&notice_);
  }
  noticeShown_ = showNotice;
}

}  // namespace zelvan
