/*
 * Supplies an update service for builds that have no installer. Checking always ends as failed
 * with the kUnavailable text, and install hands that same text to its completion without reporting
 * any progress.
 */
#include "platform/app_id.h"
#include "platform/notification_center.h"
#include "ui/installers.h"

namespace zelvan::ui {
namespace {

const char kUnavailable[] = "bản này chưa có trình cài đặt";

class NoUpdates final : public VupaUpdates {
 public:
  VupaUpdateState state() const override { return state_; }
  void check() override {
    state_ = {VupaUpdateState::Check::failed, "", "", kUnavailable};
    // Posted after state_ is set, so an observer that reads state() on this notification sees the
    // failure.
    NotificationCenter::defaultCenter().post(Notification::updateChanged);
  }
  void install(VupaProgress, VupaCompletion done) override { done(kUnavailable); }

 private:
  VupaUpdateState state_;
};

}  // namespace

std::shared_ptr<VupaUpdates> unavailableUpdates() {
  return std::make_shared<NoUpdates>();
}

}  // namespace zelvan::ui
