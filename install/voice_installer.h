// The installer of the speech assets: downloads the model and the library archives one after
// the other, checks each against its pin, unpacks them in the staging folder, and only then
// moves both into the voice folder and writes the marker.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "download.h"
#include "install_worker.h"
#include "voice_files.h"

namespace zelvan {

class VupaVoiceInstaller {
 public:
  using Progress = std::function<void(double)>;
  // The message for the user, none on success.
  using Completion = std::function<void(const std::optional<std::string> &)>;

  VupaVoiceInstaller(std::filesystem::path voiceDir, VupaVoicePins pins,
                     DownloadLimits limits = {});
  // The process-wide installer over voiceDir() and the pinned assets.
  static VupaVoiceInstaller &shared();

  // Main thread, as every call below.
  bool installing() const { return installing_; }
  bool isInstalled() const { return VupaVoiceFiles::isInstalled(dir_, pins_); }
  std::string statusText() const;
  // Downloads and installs both assets. Progress receives the overall fraction and completion
  // the result, both on the main loop. Ignored while an installation runs: neither is called.
  void install(Progress progress, Completion completion);
  // Stops the running installation; its completion reports the cancel and nothing is installed.
  void cancel();

 private:
  std::optional<std::string> work(const std::function<void(double)> &progress);
  std::optional<std::string> stageAsset(std::size_t index, std::int64_t done, std::int64_t total,
                                        const std::function<void(double)> &progress);
  std::optional<std::string> placeAssets();

  std::filesystem::path dir_;
  VupaVoicePins pins_;
  DownloadLimits limits_;
  bool installing_ = false;
  InstallWorker worker_;
};

}  // namespace zelvan
