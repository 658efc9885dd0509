// A host test starts from a fresh user: in-memory settings with the registered defaults, learned
// data kept in a folder of its own, and counters of the settings-changed and hotkeys-changed
// notifications.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/learn.h"
#include "host/settings.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"

namespace zelvan {

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    Defaults::setStandard(defaults);
    VupaSettingsStore::registerDefaults();
    VupaLearn::setPath(learnFolder / "zelvan" / "user.tsv");
    auto &center = NotificationCenter::defaultCenter();
    tokens.push_back(center.observe(Notification::settingsChanged, [this] { ++settingsPosts; }));
    tokens.push_back(center.observe(Notification::hotkeysChanged, [this] { ++hotkeysPosts; }));
  }
  ~HostTest() override {
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    // A focus loss saves in the background; the folder goes only once that save is done.
    VupaLearn::waitForSaves();
    std::filesystem::remove_all(learnFolder);
  }

  const std::filesystem::path learnFolder =
      std::filesystem::path(::testing::TempDir()) / ("zelvan-learned-" + std::to_string(getpid()));
  std::shared_ptr<MemoryDefaults> defaults = std::make_shared<MemoryDefaults>();
  std::vector<NotificationCenter::Token> tokens;
  int settingsPosts = 0;
  int hotkeysPosts = 0;
};

}  // namespace zelvan
