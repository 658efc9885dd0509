#include <filesystem>
#include <map>

#include "install/mt_paths.h"
#include "platform/app_id.h"
#include "platform/notification_center.h"
#include "ui/installers.h"

namespace zelvan::ui {
namespace {

const char kUnavailable[] = "bản này chưa có trình cài đặt";

class NoVoiceInstall final : public VupaVoiceInstall {
 public:
  std::string statusText() const override { return "Bản zelvan này chưa kèm trình cài giọng nói."; }
  void install(VupaProgress, VupaCompletion done) override { done(kUnavailable); }
};

class NoLanguageJobs final : public VupaLanguageJobs {
 public:
  std::optional<Job> job(std::string_view) const override { return std::nullopt; }
  std::optional<std::string> message(std::string_view code) const override {
    auto found = messages_.find(std::string(code));
    if (found == messages_.end()) return std::nullopt;
    return found->second;
  }
  void add(std::string_view code) override { refuse(code); }
  void remove(std::string_view code) override { refuse(code); }
  std::string statusText() const override { return "Bản zelvan này chưa kèm trình cài bản dịch."; }
  // The free space of the volume that holds (or will hold) the translation folder.
  std::uint64_t freeBytes() const override {
    std::error_code error;
    for (auto folder = mtRoot(); !folder.empty(); folder = folder.parent_path()) {
      auto space = std::filesystem::space(folder, error);
      if (!error) return space.available;
      if (folder == folder.parent_path()) break;
    }
    return 0;
  }

 private:
  void refuse(std::string_view code) {
    messages_[std::string(code)] = std::string("Lỗi: ") + kUnavailable;
    NotificationCenter::defaultCenter().post(Notification::mtChanged);
  }
  std::map<std::string, std::string> messages_;
};

class NoUpdates final : public VupaUpdates {
 public:
  VupaUpdateState state() const override { return state_; }
  void check() override {
    state_ = {VupaUpdateState::Check::failed, "", "", kUnavailable};
    NotificationCenter::defaultCenter().post(Notification::updateChanged);
  }
  void install(VupaProgress, VupaCompletion done) override { done(kUnavailable); }

 private:
  VupaUpdateState state_;
};

}  // namespace

std::shared_ptr<VupaVoiceInstall> unavailableVoiceInstall() {
  return std::make_shared<NoVoiceInstall>();
}
std::shared_ptr<VupaLanguageJobs> unavailableLanguageJobs() {
  return std::make_shared<NoLanguageJobs>();
}
std::shared_ptr<VupaUpdates> unavailableUpdates() {
  return std::make_shared<NoUpdates>();
}

}  // namespace zelvan::ui
