/*
 * Installs the voice assets on a worker thread. Each pinned archive is downloaded with its digest
 * checked, unpacked, and its chosen folder is moved to staging/dest. When the run was not
 * cancelled, the staged folders are then placed into the voice folder and the marker is written
 * last. installing_ is read and written only on the main loop: install sets it, and the completion
 * posted back through toMain clears it. The staging folder is removed after every run, whatever
 * its result.
 */
#include "voice_installer.h"

#include "install_messages.h"
#include "install_root.h"
#include "platform/app_id.h"
#include "unpack.h"

namespace zelvan {

namespace fs = std::filesystem;

VupaVoiceInstaller::VupaVoiceInstaller(fs::path voiceDir, VupaVoicePins pins, DownloadLimits limits)
    : dir_(std::move(voiceDir)),
      pins_(std::move(pins)),
      limits_(limits),
      worker_(appId(".install.voice")) {}

VupaVoiceInstaller &VupaVoiceInstaller::shared() {
  static VupaVoiceInstaller installer(VupaVoiceFiles::voiceDir(), VupaVoicePins::pinned());
  return installer;
}

std::string VupaVoiceInstaller::statusText() const {
  if (installing_) return "Đang tải…";
  if (isInstalled()) return "Đã cài, chạy ngay trên máy, không cần mạng";
  return "Chưa cài. Tải khoảng " + std::to_string(VupaVoiceFiles::downloadMB(pins_)) +
         " MB một lần.";
}

void VupaVoiceInstaller::install(Progress progress, Completion completion) {
  // A call made while a run is active is dropped whole, so its progress and completion callbacks
  // are never called.
  if (installing_) return;
  installing_ = true;
  worker_.run([this, progress = std::move(progress), completion = std::move(completion)] {
    std::optional<std::string> message = work(worker_.throttled(progress));
    std::error_code ignored;
    // Removing staging here, even after a failure or a cancel, makes sure no partial download or
    // unpacked tree is kept.
    fs::remove_all(stagingFolder(dir_), ignored);
    worker_.toMain([this, completion, message] {
      // installing_ is cleared before the completion runs, so the completion can start a new
      // install.
      installing_ = false;
      completion(message);
    });
  });
}

void VupaVoiceInstaller::cancel() {
  // Outside a run, cancel does nothing, so it cannot affect a later install.
  if (installing_) worker_.cancel();
}

std::optional<std::string> VupaVoiceInstaller::work(const std::function<void(double)> &progress) {
  if (auto failed = prepareRoot(dir_)) return failed;
  if (auto failed = prepareStaging(dir_, true)) return failed;
  std::int64_t total = 0, done = 0;
  for (const VupaVoiceAsset &asset : pins_.assets) total += asset.size;
  for (std::size_t i = 0; i < pins_.assets.size(); ++i) {
    // The clamp to 1 avoids dividing by zero when every pinned size is 0. With sizes 60 and 40,
    // the second asset's progress starts at 0.6.
    if (auto failed = stageAsset(i, done, std::max<std::int64_t>(total, 1), progress))
      return failed;
    done += pins_.assets[i].size;
  }
  // Past this point the installation is carried through: a half-placed one is what a cancel
  // must never leave.
  if (worker_.cancelled().load()) return InstallMessage::cancelled;
  // Reaching this point means every asset is staged.
  return placeAssets();
}

std::optional<std::string> VupaVoiceInstaller::stageAsset(
    std::size_t index, std::int64_t done, std::int64_t total,
    const std::function<void(double)> &progress) {
  const VupaVoiceAsset &asset = pins_.assets[index];
  const fs::path staging = stagingFolder(dir_);
  // The index in the file name keeps the two downloads from overwriting each other in the shared
  // staging folder.
  const fs::path archive = staging / ("download-" + std::to_string(index) + ".tar.bz2");
  DownloadRequest request{
      asset.url, archive, asset.size, asset.sha256, nullptr, &worker_.cancelled(), limits_};
  // This lambda holds references to locals and parameters, so it is valid only while fetchVerified
  // runs. Example: done 60, size 40, fraction 0.5 and total 100 give 0.8. std::min keeps the value
  // at or below 1 when the sizes do not add up.
  request.progress = [&](double fraction) {
    progress(std::min(1.0, (double(done) + double(asset.size) * fraction) / double(total)));
  };
  if (auto failed = fetchVerified(request)) return failed;
  const fs::path unpacked = staging / ("unpack-" + std::to_string(index));
  std::error_code error;
  fs::create_directory(unpacked, error);
  bool ok = unpackTarBz2(archive, unpacked);
  // The archive is deleted as soon as unpacking ends, whether or not it worked, so the disk holds
  // either the archive or its unpacked tree, not both.
  fs::remove(archive, error);
  fs::path source = unpacked / asset.top;
  if (!asset.sub.empty()) source /= asset.sub;
  // A link in the archive never makes the installer move or trust something outside it.
  ok = ok && fs::is_directory(fs::symlink_status(source, error));
  if (ok) fs::rename(source, staging / asset.dest, error);
  // When the rename was skipped, ok is already false, so reusing error from symlink_status does no
  // harm.
  ok = ok && !error;
  // Everything in the archive outside top/sub is discarded here.
  fs::remove_all(unpacked, error);
  if (!ok) return InstallMessage::unpackFailed;
  return std::nullopt;
}

std::optional<std::string> VupaVoiceInstaller::placeAssets() {
  // The old marker goes first, so that no marker ever vouches for half-replaced folders.
  std::error_code error;
  // The error is ignored, because a first installation has no marker to remove.
  fs::remove(VupaVoiceFiles::markerFile(dir_), error);
  for (const VupaVoiceAsset &asset : pins_.assets)
    if (auto failed = placeItem(stagingFolder(dir_) / asset.dest, dir_ / asset.dest)) return failed;
  return writeInstallMarker(VupaVoiceFiles::markerFile(dir_),
                            VupaVoiceFiles::expectedMarker(pins_));
}

}  // namespace zelvan
