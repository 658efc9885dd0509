// The self-update: once a day, when a typing session becomes active, a signed description of the
// newest release (latest.json and latest.json.sig) is fetched from the update server, checked with
// the release key built into the program and compared with the running version; the outcome is
// kept in the "update.*" settings and a new version is announced once on the desktop. On request
// (the settings window) the release archive is downloaded, checked against the signed digest,
// unpacked, checked file by file against its signed MANIFEST and by the version its program
// prints, and then replaces the files of a per-user installation; the engine process is ended so
// that ibus-daemon starts the new one. A system installation never updates itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "download.h"
#include "install_worker.h"
#include "update_installation.h"
#include "update_release.h"
#include "update_replace.h"

namespace zelvan {

struct VupaUpdateConfig {
  std::string baseUrl;    // the folder of latest.json on the update server, ending in "/"
  std::string publicKey;  // the release key: 32 bytes as 44 characters of base64
  std::optional<std::string> runningVersion;
  std::optional<UpdateInstallation> installation;  // none for a program run from its build folder
  // Shows the announcement of a new version (title, body); called off the main loop.
  std::function<void(const std::string &, const std::string &)> announce;
  DownloadLimits limits{};
  ReplaceFault replaceFault{};  // tests only
};

class VupaUpdate {
 public:
  using CheckCompletion = std::function<void(const UpdateResult &)>;
  using Progress = std::function<void(double)>;
  // The message for the user, none on success.
  using InstallCompletion = std::function<void(const std::optional<std::string> &)>;

  static constexpr double kCheckInterval = 86400;     // seconds
  static constexpr std::size_t kLatestLimit = 65536;  // bytes of latest.json
  static constexpr std::size_t kSignatureLimit = 64;  // bytes of latest.json.sig
  static constexpr std::int64_t kArchiveLimit = std::int64_t{200} << 20;  // bytes of the archive
  static constexpr std::size_t kAnnouncedKept = 20;

  explicit VupaUpdate(VupaUpdateConfig config);
  // The process-wide update over the build's server, key and version and the running program's
  // installation; ZELVAN_UPDATE_URL names another server folder.
  static VupaUpdate &shared();
  static VupaUpdateConfig standardConfig();

  // Main thread, as every call below. The automatic check when a session becomes active: runs
  // when automatic checks and the setting are on, the program is installed, no check runs and
  // the last one is a day old (or in the future: the clock was set back).
  void checkIfDue();
  // Checks at once; the completion gets the result on the main loop after it is stored.
  void checkNow(CheckCompletion completion);
  // The version to install: the last check found one newer than the running version.
  std::optional<std::string> pendingVersion() const;
  // Downloads, verifies and installs the pending version. Progress gets the download's fraction,
  // completion the outcome, both on the main loop.
  void installUpdate(Progress progress, InstallCompletion completion);

  const std::optional<std::string> &currentVersion() const { return config_.runningVersion; }
  bool checking() const { return checking_; }
  bool installing() const { return installing_; }
  // On from the start; a process that must never check by itself turns it off.
  void setAutomaticChecks(bool on) { automatic_ = on; }
  // The input menu's line for a pending version; "" when there is none or checks are off.
  std::string menuTitle(bool checksOn) const;

 private:
  void runCheck(CheckCompletion completion);
  void store(const UpdateResult &result);
  void announceOnce(const UpdateResult &result);
  std::optional<std::string> refusal() const;
  std::optional<std::string> install(const UpdateResult &release, const Progress &progress);
  std::optional<std::string> installFrom(const std::filesystem::path &work,
                                         const UpdateResult &release, const Progress &progress);
  void restartEngine(const std::string &version);

  VupaUpdateConfig config_;
  bool automatic_ = true;
  bool checking_ = false;
  bool installing_ = false;
  // The version this call installed: the one that runs from now on.
  std::optional<std::string> installed_;
  InstallWorker checks_;
  InstallWorker installs_;
};

}  // namespace zelvan
