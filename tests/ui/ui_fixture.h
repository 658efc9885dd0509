// What the window tests share: a real settings file in a temporary folder, stand-ins for the
// installers and the learned data that record what they were asked, and event processing.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "install/mt_files.h"
#include "ui/accessibility.h"
#include "ui/installers.h"
#include "ui/learned_data.h"

namespace zelvan::ui::test {

// Lets queued work (notifications forwarded to the main thread, deferred deletions) run.
void settle();

// Update rows that answer every request with an error, for windows whose tests leave updates out.
std::shared_ptr<VupaUpdates> unavailableUpdates();

class FakeLearned final : public VupaLearnedData {
 public:
  int entries = 42;
  int clears = 0;
  std::optional<int> count() override { return entries; }
  bool clear() override {
    ++clears;
    entries = 0;
    return true;
  }
};

// An installer driven by the test: it keeps the handlers it was given.
class FakeVoice final : public VupaVoiceInstall {
 public:
  std::string statusText() const override { return "Chưa cài. Tải khoảng 120 MB một lần."; }
  void install(VupaProgress progress, VupaCompletion done) override {
    this->progress = std::move(progress);
    this->done = std::move(done);
  }
  VupaProgress progress;
  VupaCompletion done;
};

class FakeJobs final : public VupaLanguageJobs {
 public:
  std::optional<Job> job(std::string_view code) const override;
  std::optional<std::string> message(std::string_view code) const override;
  void add(std::string_view code) override { requests.push_back("add " + std::string(code)); }
  void remove(std::string_view code) override { requests.push_back("remove " + std::string(code)); }
  std::string statusText() const override { return "Chưa cài."; }
  std::uint64_t freeBytes() const override { return free; }

  std::map<std::string, Job> jobs;
  std::map<std::string, std::string> messages;
  std::vector<std::string> requests;
  std::uint64_t free = 50'000'000'000;
};

class FakeUpdates final : public VupaUpdates {
 public:
  VupaUpdateState state() const override { return current; }
  void check() override { ++checks; }
  void install(VupaProgress progress, VupaCompletion done) override {
    installProgress = std::move(progress);
    installDone = std::move(done);
  }
  VupaUpdateState current;
  int checks = 0;
  VupaProgress installProgress;
  VupaCompletion installDone;
};

class FakeAccessibility final : public VupaAccessibility {
 public:
  bool on = false;
  int asks = 0;
  bool trusted() override { return on; }
  void ask() override {
    ++asks;
    on = true;
  }
};

// A temporary folder holding the settings file, installed as the process's settings.
class SettingsFileFixture : public ::testing::Test {
 protected:
  SettingsFileFixture();
  ~SettingsFileFixture() override;
  // The settings file as it is on disk.
  nlohmann::json onDisk() const;
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// A translation folder whose manifest lists every catalogue language with two pairs of the given
// size; install() makes a language installed as the installer leaves it.
class MTFolder {
 public:
  MTFolder(const std::filesystem::path &root, std::int64_t pairBytes);
  void install(const std::string &code);
  VupaMTFiles files;
};

// Finds the named child and fails the test when it is missing.
template <typename T>
T *child(QWidget &parent, const char *name) {
  T *found = parent.findChild<T *>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Clicks the button as a user would and lets the window react.
void click(QAbstractButton *button);

}  // namespace zelvan::ui::test
