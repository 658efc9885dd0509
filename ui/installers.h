// What the windows ask of the installers and of the update check. The windows talk only to these
// interfaces: installer_links.cpp puts them over the installers of install/, self_updates.cpp over
// the self-update.
//
// Calls are made on the main thread. Progress and completion handlers may be called on any
// thread; the windows forward them to the main thread. Changes of state are announced with the
// translation-changed and update-changed notifications (platform/app_id.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {
class VupaMTInstaller;
class VupaUpdate;
class VupaVoiceInstaller;
}  // namespace zelvan

namespace zelvan::ui {

// Fraction done, 0 to 1.
using VupaProgress = std::function<void(double fraction)>;
// None on success, else the error text.
using VupaCompletion = std::function<void(std::optional<std::string> error)>;

// The speech assets installer: the voice section's status line and its install button.
class VupaVoiceInstall {
 public:
  virtual ~VupaVoiceInstall() = default;
  virtual std::string statusText() const = 0;
  virtual void install(VupaProgress progress, VupaCompletion done) = 0;
};

// The translation installer's job queue, one job per language.
class VupaLanguageJobs {
 public:
  enum class Kind { add, remove };
  struct Job {
    Kind kind = Kind::add;
    bool running = false;      // false while it waits for the job before it
    std::string progressText;  // of a running add, e.g. "Đang tải 2/5 · 45 %…"
    double fraction = 0;       // of a running add
  };

  virtual ~VupaLanguageJobs() = default;
  // The job queued or running for the language, if any.
  virtual std::optional<Job> job(std::string_view code) const = 0;
  // What the last refused or failed job of the language left to say ("Lỗi: …"), if anything.
  virtual std::optional<std::string> message(std::string_view code) const = 0;
  virtual void add(std::string_view code) = 0;
  virtual void remove(std::string_view code) = 0;
  // The settings window's translation status line.
  virtual std::string statusText() const = 0;
  // Free space where the translation files go, in bytes.
  virtual std::uint64_t freeBytes() const = 0;
};

// The update check and the installation of a newer version.
struct VupaUpdateState {
  enum class Check { none, checking, newer, same, older, failed };
  Check check = Check::none;
  std::string newVersion;  // when newer
  std::string notes;       // release notes, when newer
  std::string error;       // when failed
};

class VupaUpdates {
 public:
  virtual ~VupaUpdates() = default;
  virtual VupaUpdateState state() const = 0;
  virtual void check() = 0;
  virtual void install(VupaProgress progress, VupaCompletion done) = 0;
};

// The speech assets installer as the settings window drives it.
std::shared_ptr<VupaVoiceInstall> voiceInstall(VupaVoiceInstaller &installer);
// The translation installer's queue as both windows drive it. `removing` is called with the
// language's code just before its files are removed.
std::shared_ptr<VupaLanguageJobs> languageJobs(
    VupaMTInstaller &installer, std::function<void(const std::string &code)> removing);

// The update rows over the self-update (install/update.h).
std::shared_ptr<VupaUpdates> selfUpdates(VupaUpdate &update);

}  // namespace zelvan::ui
