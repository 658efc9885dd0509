/*
 * Checks for program updates and installs them. runCheck fetches latest.json and its signature on
 * the checks worker, evaluates them, and stores the outcome in the defaults on the main loop, then
 * posts updateChanged. pendingVersion and refusal read those stored values to decide whether an
 * install may start. installUpdate copies them for the install worker. That worker downloads the
 * signed archive into a temporary folder, verifies the unpacked tree and the program's version,
 * and replaces the per-user installation. On success the main loop records the new version and
 * ends the running engine processes.
 */
#include "update.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>

#include "host/settings.h"
#include "install_messages.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/paths.h"
#include "unpack.h"
#include "update_announce.h"
#include "update_fetch.h"

namespace zelvan {
namespace fs = std::filesystem;
namespace {

// These are user-facing reasons returned by refusal and installFrom in place of an installation.
const std::string kNothingToInstall = "chưa có bản mới để cài";
const std::string kSystemInstall = "zelvan cài cho cả máy: bản mới sẽ đến qua trình quản lý gói";
const std::string kNotInstalled = "bản zelvan này chạy từ thư mục build, không tự cập nhật được";
const std::string kTooLarge = "tệp tải về quá lớn";
const std::string kNotSigned = "bản tải về không có chữ ký hợp lệ";
const std::string kWrongVersion = "bản tải về không đúng phiên bản";

std::string updateFailed(const std::string &detail) {
  return "lỗi khi cập nhật (" + detail + ")";
}

// This is wall-clock seconds since the epoch, the unit stored in update.lastCheck and compared
// with kCheckInterval.
double secondsNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

Defaults &settings() {
  return Defaults::standard();
}

// Only http and https addresses are accepted as the archive URL; refusal treats any other stored
// value as nothing to install.
bool isWebAddress(const std::string &url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

VupaUpdate::VupaUpdate(VupaUpdateConfig config)
    : config_(std::move(config)), checks_(appId(".update.check")), installs_(appId(".update")) {}

VupaUpdateConfig VupaUpdate::standardConfig() {
  // A trailing slash is added, so "base" becomes "base/" and the file names can be appended
  // directly.
  std::string base = environment("ZELVAN_UPDATE_URL").value_or(ZELVAN_UPDATE_BASE);
  if (!base.ends_with('/')) base += '/';
  std::optional<std::string> version = ZELVAN_VERSION;
  // An unparseable build version is treated as unknown: the user agent then says "0" and
  // pendingVersion finds no running version.
  if (!UpdateVersion::parse(*version)) version.reset();
  return {base, ZELVAN_UPDATE_KEY, version, runningInstallation(), announceOnDesktop};
}

VupaUpdate &VupaUpdate::shared() {
  static VupaUpdate update(standardConfig());
  return update;
}

void VupaUpdate::checkIfDue() {
  if (!automatic_ || checking_ || !config_.installation ||
      !VupaSettingsStore::current().updateCheck)
    return;
  const double last = settings().getDouble("update.lastCheck").value_or(0);
  const double now = secondsNow();
  // A check is due when none was ever stored (0), when the interval has passed, or when now is
  // earlier than last. That last case keeps a clock set backwards from blocking checks.
  if (last != 0 && now - last < kCheckInterval && now >= last) return;
  // Automatic checks announce a new version once; checkNow leaves that to its caller.
  runCheck([this](const UpdateResult &result) { announceOnce(result); });
}

void VupaUpdate::checkNow(CheckCompletion completion) {
  runCheck(std::move(completion));
}

void VupaUpdate::runCheck(CheckCompletion completion) {
  checking_ = true;
  checks_.run([this, completion = std::move(completion)] {
    const std::string agent = "zelvan/" + config_.runningVersion.value_or("0");
    const auto latest = fetchSmall(config_.baseUrl + "latest.json", kLatestLimit, agent);
    const auto signature = fetchSmall(config_.baseUrl + "latest.json.sig", kSignatureLimit, agent);
    UpdateResult result;
    // Both files are always fetched, and a signature failure is reported before a failure of
    // latest.json.
    if (auto *failed = std::get_if<FetchError>(&signature)) {
      result = updateError(failed->text);
    } else if (auto *failedJson = std::get_if<FetchError>(&latest)) {
      result = updateError(failedJson->text);
    } else {
      result = evaluateRelease(std::get<std::string>(latest), std::get<std::string>(signature),
                               config_.publicKey, config_.runningVersion);
    }
    // store runs on the main loop, where the settings are written and checking_ is cleared.
    checks_.toMain([this, result, completion] {
      store(result);
      if (completion) completion(result);
    });
  });
}

void VupaUpdate::store(const UpdateResult &result) {
  Defaults::Changes changes;
  changes.setDouble("update.lastCheck", secondsNow())
      .setString("update.status", result.status)
      .setString("update.error", result.error);
  // After an error, the previous latest version and notes stay stored, so a known release remains
  // pending.
  if (result.status != "error") {
    if (result.latest) {
      changes.setString("update.latest", *result.latest);
    } else {
      changes.remove("update.latest");
    }
    changes.setString("update.notes", result.notes);
  }
  // url, sha256 and size are written only for "new". Stale values from other statuses are harmless
  // because pendingVersion requires status "new".
  if (result.status == "new") {
    changes.setString("update.url", result.url)
        .setString("update.sha256", result.sha256)
        .setInt("update.size", result.size);
  }
  settings().apply(changes);
  checking_ = false;
  NotificationCenter::defaultCenter().post(Notification::updateChanged);
}

void VupaUpdate::announceOnce(const UpdateResult &result) {
  if (result.status != "new" || !result.latest) return;
  auto announced =
      settings().getStringList("update.announced").value_or(std::vector<std::string>{});
  if (std::find(announced.begin(), announced.end(), *result.latest) != announced.end()) return;
  announced.push_back(*result.latest);
  // Only the newest kAnnouncedKept versions are remembered; each version added beyond that drops
  // the oldest ones.
  if (announced.size() > kAnnouncedKept)
    announced.erase(announced.begin(), announced.end() - kAnnouncedKept);
  // The version counts as announced even when no announce callback is configured.
  settings().setStringList("update.announced", announced);
  if (!config_.announce) return;
  const std::string title = "zelvan " + *result.latest + " đã có";
  const std::string body =
      (result.notes.empty() ? "" : result.notes + "\n") + "Mở Cài đặt zelvan… để cập nhật.";
  // The announcement runs on the checks worker, off the main loop.
  checks_.run([announce = config_.announce, title, body] { announce(title, body); });
}

std::optional<std::string> VupaUpdate::pendingVersion() const {
  if (settings().getString("update.status") != "new") return std::nullopt;
  const auto latest = settings().getString("update.latest");
  const auto release = latest ? UpdateVersion::parse(*latest) : std::nullopt;
  // After an install in this process, installed_ replaces the build's version, so the
  // just-installed release stops showing as pending.
  const auto &runningText = installed_ ? installed_ : config_.runningVersion;
  const auto running = runningText ? UpdateVersion::parse(*runningText) : std::nullopt;
  // A version is pending only when it is strictly newer; if either version fails to parse, there
  // is none.
  if (!release || !running || !(*running < *release)) return std::nullopt;
  return latest;
}

std::string VupaUpdate::menuTitle(bool checksOn) const {
  const auto version = pendingVersion();
  if (!checksOn || !version) return "";
  if (config_.installation && !config_.installation->perUser)
    return "Có bản mới " + *version + ": trình quản lý gói sẽ cập nhật";
  return "Có bản mới " + *version + ": cập nhật…";
}

// Why nothing can be installed now; none when an installation can start.
std::optional<std::string> VupaUpdate::refusal() const {
  const auto url = settings().getString("update.url");
  const auto digest = settings().getString("update.sha256");
  // The order matters: a missing release wins over an unsuitable installation, and a system-wide
  // installation is refused last.
  if (installing_ || !pendingVersion() || !url || !isWebAddress(*url) || !digest)
    return kNothingToInstall;
  if (!config_.installation) return kNotInstalled;
  if (!config_.installation->perUser) return kSystemInstall;
  return std::nullopt;
}

void VupaUpdate::installUpdate(Progress progress, InstallCompletion completion) {
  if (auto refused = refusal()) {
    completion(*refused);
    return;
  }
  installing_ = true;
  // The worker gets its own copy: the settings are read on the main loop only.
  const UpdateResult release{"new",
                             pendingVersion(),
                             "",
                             "",
                             *settings().getString("update.url"),
                             *settings().getString("update.sha256"),
                             settings().getInt("update.size").value_or(0)};
  installs_.run(
      [this, release, progress = std::move(progress), completion = std::move(completion)] {
        // Progress reaches the caller through the worker's throttled wrapper.
        const std::optional<std::string> message = install(release, installs_.throttled(progress));
        installs_.toMain([this, version = *release.latest, message, completion] {
          installing_ = false;
          // installed_ changes only on success; a failure leaves the pending version as it was.
          if (!message) installed_ = version;
          completion(message);
          if (message) return;
          NotificationCenter::defaultCenter().post(Notification::updateChanged);
          restartEngine(version);
        });
      });
}

std::optional<std::string> VupaUpdate::install(const UpdateResult &release,
                                               const Progress &progress) {
  // The signed size is the most that is downloaded: an archive without one is not fetched.
  if (release.size < 1 || release.size > kArchiveLimit) return kTooLarge;
  // mkdtemp replaces the X's with a unique name and creates the folder.
  std::string pattern = (fs::temp_directory_path() / "zelvan-update-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    return updateFailed(InstallMessage::describe({errno, std::generic_category()}));
  const fs::path work = pattern;
  std::optional<std::string> message = installFrom(work, release, progress);
  std::error_code ignored;
  // The work folder is removed whether the install succeeded or failed.
  fs::remove_all(work, ignored);
  return message;
}

std::optional<std::string> VupaUpdate::installFrom(const fs::path &work,
                                                   const UpdateResult &release,
                                                   const Progress &progress) {
  const fs::path archive = work / "update.zip";
  const std::string &version = *release.latest;
  DownloadRequest request{release.url,    archive,  release.size,
                          release.sha256, progress, &installs_.cancelled(),
                          config_.limits};
  if (auto failed = fetchVerified(request)) return failed;
  const fs::path tree = work / "unzip";
  std::error_code error;
  fs::create_directory(tree, error);
  if (error) return updateFailed(InstallMessage::describe(error));
  if (!unpackZip(archive, tree)) return InstallMessage::unpackFailed;
  // The specific reason goes to the log; the user sees only the generic unsigned-release message.
  auto verified = verifyReleaseTree(tree, config_.publicKey);
  if (auto *reason = std::get_if<std::string>(&verified)) {
    logLine("update: release " + version + " refused: " + *reason);
    return kNotSigned;
  }
  const auto &files = std::get<std::vector<ReleaseFile>>(verified);
  const auto program = std::find_if(files.begin(), files.end(), [](const ReleaseFile &file) {
    return file.path == "bin/zelvan";
  });
  if (program == files.end()) return "bản tải về không phải zelvan (không có bin/zelvan)";
  // The unpacked program must report exactly the signed version, so an archive for another release
  // is not installed.
  if (programVersion(tree / program->path) != version) return kWrongVersion;
  // refusal has already required a per-user installation, so installation is present here.
  return replaceInstallation(config_.installation->prefix, tree, files, config_.replaceFault);
}

void VupaUpdate::restartEngine(const std::string &version) {
  const fs::path program = config_.installation->prefix / "bin" / "zelvan";
  // The ended process ids are listed in the log line, or the log notes that none was running.
  const std::vector<pid_t> ended = endProcessesOf(program);
  std::string ids;
  for (pid_t pid : ended) ids += " " + std::to_string(pid);
  logLine("update: " + program.string() + " is now version " + version +
          (ended.empty() ? "; no engine process was running"
                         : "; ended the engine process" + ids +
                               ", ibus-daemon starts the new version when it is next needed"));
}

}  // namespace zelvan
