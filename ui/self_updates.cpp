// The update rows of the settings window over the self-update: the state comes from what the last
// check stored in the settings, so a check made by the input method shows here too.
#include "install/update.h"
#include "platform/defaults.h"
#include "ui/installers.h"

namespace zelvan::ui {
namespace {

class SelfUpdates final : public VupaUpdates {
 public:
  explicit SelfUpdates(VupaUpdate &update) : update_(update) {}

  VupaUpdateState state() const override {
    using Check = VupaUpdateState::Check;
    if (update_.checking()) return {Check::checking, "", "", ""};
    const Defaults &settings = Defaults::standard();
    const std::string status = settings.getString("update.status").value_or("");
    if (auto version = update_.pendingVersion())
      return {Check::newer, *version, settings.getString("update.notes").value_or(""), ""};
    // A newer version that is installed by now counts as the same.
    if (status == "new" || status == "same") return {Check::same, "", "", ""};
    if (status == "older") return {Check::older, "", "", ""};
    if (status == "error")
      return {Check::failed, "", "", settings.getString("update.error").value_or("?")};
    return {};
  }
  void check() override { update_.checkNow({}); }
  void install(VupaProgress progress, VupaCompletion done) override {
    update_.installUpdate(
        std::move(progress),
        [done = std::move(done)](const std::optional<std::string> &error) { done(error); });
  }

 private:
  VupaUpdate &update_;
};

}  // namespace

std::shared_ptr<VupaUpdates> selfUpdates(VupaUpdate &update) {
  return std::make_shared<SelfUpdates>(update);
}

}  // namespace zelvan::ui
