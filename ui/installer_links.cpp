// The windows' interfaces over the real installers. Both installers report on the main loop,
// which is the Qt event loop's own (GLib) in the settings program.
#include <algorithm>

#include "install/mt_installer.h"
#include "install/voice_installer.h"
#include "ui/installers.h"

namespace zelvan::ui {
namespace {

// Holds only a reference, so the voice installer must outlive the link.
class VoiceInstallLink final : public VupaVoiceInstall {
 public:
  explicit VoiceInstallLink(VupaVoiceInstaller &installer) : installer_(installer) {}
  std::string statusText() const override { return installer_.statusText(); }
  void install(VupaProgress progress, VupaCompletion done) override {
    // The wrapper adapts the installer's const-reference error to the interface's by-value
    // parameter, copying it into done.
    installer_.install(
        std::move(progress),
        [done = std::move(done)](const std::optional<std::string> &error) { done(error); });
  }

 private:
  VupaVoiceInstaller &installer_;
};

class LanguageJobsLink final : public VupaLanguageJobs {
 public:
  // The removal hook is handed to the installer as soon as the link exists, before any job can be
  // queued through it.
  LanguageJobsLink(VupaMTInstaller &installer, std::function<void(const std::string &)> removing)
      : installer_(installer) {
    installer_.setRemovalHook(std::move(removing));
  }
  std::optional<Job> job(std::string_view code) const override {
    auto job = installer_.jobFor(code);
    if (!job) return std::nullopt;
    // The progress text and fraction are read from the installer whichever language is asked
    // about, so they mean something only for a running add.
    auto [kind, running] = *job;
    return Job{kind == JobKind::add ? Kind::add : Kind::remove, running, installer_.progressText(),
               installer_.fraction()};
  }
  std::optional<std::string> message(std::string_view code) const override {
    return installer_.message(std::string(code));
  }
  void add(std::string_view code) override { installer_.enqueue(JobKind::add, std::string(code)); }
  void remove(std::string_view code) override {
    installer_.enqueue(JobKind::remove, std::string(code));
  }
  std::string statusText() const override { return installer_.statusText(); }
  // Measured as the installer measures it before an add, so that both refuse alike.
  std::uint64_t freeBytes() const override {
    // A negative probe result becomes 0 instead of wrapping around into a huge unsigned count.
    return std::uint64_t(std::max<std::int64_t>(0, freeSpaceProbe()(installer_.files().root())));
  }

 private:
  VupaMTInstaller &installer_;
};

}  // namespace

std::shared_ptr<VupaVoiceInstall> voiceInstall(VupaVoiceInstaller &installer) {
  return std::make_shared<VoiceInstallLink>(installer);
}

std::shared_ptr<VupaLanguageJobs> languageJobs(
    VupaMTInstaller &installer, std::function<void(const std::string &code)> removing) {
  return std::make_shared<LanguageJobsLink>(installer, std::move(removing));
}

}  // namespace zelvan::ui
