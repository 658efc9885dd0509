/*
 * Installs and removes translation languages as a queue of jobs run one at a time. The main thread
 * owns the queue (pending_, current_ and messages_): enqueue adds a job, runNext starts it, and
 * endJob records its outcome and starts the next one. An add checks free space, then on the worker
 * thread downloads each missing file into staging, verifies its digest, and moves the run time and
 * pair folders into place with their markers; a remove deletes the pair folders there. Progress
 * and the end of each job come back through worker_.toMain, and every visible change posts
 * mtChanged.
 */
#include "mt_installer.h"

#include <sys/statvfs.h>

#include <cmath>

#include "file_digest.h"
#include "install_messages.h"
#include "install_root.h"
#include "languages.h"
#include "platform/app_id.h"
#include "platform/notification_center.h"
#include "unpack.h"

namespace zelvan {

namespace fs = std::filesystem;

namespace {

// Room left beside the download, so that a language never fills the disk to the last byte.
constexpr std::int64_t kSpareBytes = 500'000'000;
// Only files at least this large show their own percentage.
constexpr std::int64_t kPercentFrom = 5'000'001;
// Progress-driven notifications are spaced at least this far apart; the other calls to changed
// notify at once.
constexpr auto kNotifyEvery = std::chrono::milliseconds(100);
const std::string kWheelName = "ctranslate2.whl";

std::string pairName(std::string_view from, std::string_view to) {
  return std::string(from) + "-" + std::string(to);
}

std::array<std::string, 2> pairsOf(std::string_view code) {
  return {pairName("en", code), pairName(code, "en")};
}

std::int64_t freeBytes(const fs::path &root) {
  fs::path folder = root;
  std::error_code error;
  // The root may not exist yet, so the nearest existing ancestor is measured instead.
  while (!fs::exists(folder, error) && folder.has_parent_path() && folder.parent_path() != folder)
    folder = folder.parent_path();
  struct statvfs volume {};
  if (::statvfs(folder.c_str(), &volume) != 0) return 0;
  // f_bavail counts the blocks available to unprivileged users; a failed statvfs gives 0, which
  // makes addCheck refuse.
  return std::int64_t(volume.f_bavail) * std::int64_t(volume.f_frsize);
}

std::int64_t megabytes(std::int64_t bytes) {
  return std::llround(double(bytes) / 1e6);
}

// The message that ends an add the build cannot serve: there is no run time to translate with.
const std::string kNoRuntime = "bản Zelvan này không có bộ chạy dịch (CTranslate2)";

}  // namespace

std::int64_t totalBytes(const std::vector<VupaMTFile> &files) {
  std::int64_t bytes = 0;
  for (const VupaMTFile &file : files) bytes += file.size;
  return bytes;
}

Replaceable<std::string(const std::string &)> &mtUrlMapping() {
  static Replaceable<std::string(const std::string &)> mapping(
      [](const std::string &url) { return url; });
  return mapping;
}

Replaceable<std::int64_t(const fs::path &)> &freeSpaceProbe() {
  static Replaceable<std::int64_t(const fs::path &)> probe(freeBytes);
  return probe;
}

VupaMTHosts VupaMTHosts::configured() {
  return {ZELVAN_MODEL_HUB, ZELVAN_PACKAGE_HOST};
}

VupaMTInstaller::VupaMTInstaller(VupaMTFiles &files, VupaMTHosts hosts, DownloadLimits limits)
    : files_(files),
      hosts_(std::move(hosts)),
      limits_(limits),
      lastChange_(MainLoop::TimePoint::min()),
      worker_(appId(".install.mt")) {}

VupaMTInstaller &VupaMTInstaller::shared() {
  static VupaMTInstaller installer(VupaMTFiles::shared(), VupaMTHosts::configured());
  return installer;
}

std::vector<VupaMTFile> VupaMTInstaller::filesNeeded(std::string_view code) {
  std::vector<VupaMTFile> files;
  const VupaMTRuntime &runtime = files_.runtime();
  if (runtime.downloadable() && !files_.isRuntimeInstalled())
    files.push_back({hosts_.packageHost + runtime.url, runtime.sha256, runtime.size, "wheel"});
  for (const std::string &pair : pairsOf(code)) {
    auto model = files_.manifest().find(pair);
    // A pair missing from the manifest adds nothing here; addCheck refuses it afterwards.
    if (model == files_.manifest().end() || files_.isPairInstalled(pair)) continue;
    for (const VupaMTModelFile &file : model->second.files)
      files.push_back({hosts_.modelHub + "/quickmt/quickmt-" + pair + "/resolve/" +
                           model->second.commit + "/" + file.name,
                       file.sha256, file.size, pair + "/" + file.name});
  }
  return files;
}

void VupaMTInstaller::enqueue(JobKind kind, const std::string &code) {
  // The request is ignored for English, for a language outside the catalogue, or for a code
  // already queued or running.
  if (code == "en" || !VupaLanguages::isCatalogueLanguage(code) || jobFor(code)) return;
  messages_.erase(code);
  pending_.push_back({kind, code});
  runNext();
  changed();
}

std::optional<std::pair<JobKind, bool>> VupaMTInstaller::jobFor(std::string_view code) const {
  // The bool is true for the running job and false for a queued one.
  if (current_ && current_->code == code) return std::pair(current_->kind, true);
  for (const Job &job : pending_)
    if (job.code == code) return std::pair(job.kind, false);
  return std::nullopt;
}

void VupaMTInstaller::cancel(const std::string &code) {
  // Only a running add is cancelled, and it then ends through endJob like any other job. A running
  // remove is not stopped, and erase_if only reaches queued jobs.
  if (addRunning() && current_->code == code) {
    worker_.cancel();
    return;
  }
  std::erase_if(pending_, [&](const Job &job) { return job.code == code; });
  changed();
}

void VupaMTInstaller::changed() {
  lastChange_ = MainLoop::shared().now();
  NotificationCenter::defaultCenter().post(Notification::mtChanged);
}

void VupaMTInstaller::runNext() {
  if (current_ || pending_.empty()) return;
  current_ = pending_.front();
  pending_.pop_front();
  if (current_->kind == JobKind::add)
    add(current_->code);
  else
    remove(current_->code);
}

void VupaMTInstaller::endJob(const std::optional<std::string> &message, std::int64_t freedBytes) {
  // Copied because current_ is reset before the next job starts.
  const Job job = *current_;
  // A cancel and a successful add leave no message; a successful remove reports the freed space.
  if (message && *message != InstallMessage::cancelled)
    messages_[job.code] = "Lỗi: " + *message;
  else if (!message && job.kind == JobKind::remove)
    messages_[job.code] = "Đã gỡ, lấy lại khoảng " + std::to_string(megabytes(freedBytes)) + " MB";
  current_.reset();
  // The next job starts before the notification, so listeners already see it as current.
  runNext();
  changed();
}

std::optional<std::string> VupaMTInstaller::message(const std::string &code) const {
  auto found = messages_.find(code);
  if (found == messages_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> VupaMTInstaller::addCheck(const std::string &code,
                                                     const std::vector<VupaMTFile> &files) {
  if (!files_.runtime().builtIn && !files_.runtime().downloadable()) return kNoRuntime;
  for (const std::string &pair : pairsOf(code))
    if (!files_.manifest().count(pair)) return "không có " + code + " trong models.json";
  std::int64_t need = totalBytes(files);
  std::int64_t free = freeSpaceProbe()(files_.root());
  // For example, a need of 1,200,000,000 bytes gives a threshold of 1,700,000,000; the message
  // rounds down and shows 1700 MB.
  if (free < need + kSpareBytes)
    return "không đủ chỗ: cần khoảng " + std::to_string((need + kSpareBytes) / 1'000'000) +
           " MB, còn " + std::to_string(free / 1'000'000) + " MB";
  return std::nullopt;
}

void VupaMTInstaller::add(const std::string &code) {
  std::vector<VupaMTFile> files = filesNeeded(code);
  if (auto refused = addCheck(code, files)) return endJob(refused, 0);
  for (VupaMTFile &file : files) file.url = mtUrlMapping()(file.url);
  installing_ = true;
  fileNumber_ = 0;
  fileCount_ = int(files.size());
  filePercent_ = -1;
  fraction_ = 0;
  // total is at least 1, so the progress fraction never divides by zero when every file is already
  // installed.
  worker_.run([this, code, files, total = std::max<std::int64_t>(totalBytes(files), 1)] {
    std::optional<std::string> message = prepareRoot(files_.root());
    if (!message) message = prepareStaging(files_.root(), false);
    if (!message) message = fetchAll(files, total);
    // A cancel that arrived after the last file finished still stops the job before anything is
    // placed.
    if (!message && worker_.cancelled().load()) message = InstallMessage::cancelled;
    if (!message) message = place(code, files);
    // State is reset on the main thread, where the progress fields are also written.
    worker_.toMain([this, message] {
      installing_ = false;
      fileNumber_ = fileCount_ = 0;
      fraction_ = 0;
      filePercent_ = -1;
      endJob(message, 0);
    });
  });
}

fs::path VupaMTInstaller::stagedPath(const VupaMTFile &file) const {
  // The run-time package always lands under one fixed name; model files keep their pair/name path.
  return stagingFolder(files_.root()) / (isRuntimeFile(file) ? kWheelName : file.dest);
}

bool VupaMTInstaller::isRuntimeFile(const VupaMTFile &file) const {
  return file.dest == "wheel";
}

std::optional<std::string> VupaMTInstaller::fetchAll(const std::vector<VupaMTFile> &files,
                                                     std::int64_t total) {
  std::int64_t done = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    worker_.toMain([this, number = int(i) + 1] {
      fileNumber_ = number;
      filePercent_ = -1;
    });
    if (auto failed = fetchOne(files[i], done, total)) return failed;
    // done sums the sizes of the finished files, which gives the offset for the overall fraction.
    done += files[i].size;
  }
  return std::nullopt;
}

std::optional<std::string> VupaMTInstaller::fetchOne(const VupaMTFile &file, std::int64_t done,
                                                     std::int64_t total) {
  const fs::path staged = stagedPath(file);
  // A failed digest gives none, which never equals the pin, so the file is fetched.
  if (fileDigest(staged) == file.sha256) return std::nullopt;  // verified by an earlier attempt
  std::error_code error;
  // Model files sit in a pair subfolder, which may not exist yet.
  fs::create_directories(staged.parent_path(), error);
  if (error) return InstallMessage::cannotWrite(error);
  // The partial download stays in staging after a failure, and the next attempt resumes it.
  const fs::path partial = staged.string() + ".part";
  auto report = worker_.throttled([this](double fraction) {
    fraction_ = std::min(1.0, fraction);
    // Notifications are spaced by kNotifyEvery, but fraction_ is still updated on every post.
    if (MainLoop::shared().now() - lastChange_ >= kNotifyEvery) changed();
  });
  // Percentages are posted only for files of at least kPercentFrom bytes; smaller files keep -1.
  const bool showPercent = file.size >= kPercentFrom;
  auto percent = worker_.throttled([this](double fraction) { filePercent_ = int(fraction * 100); });
  DownloadRequest request{file.url, partial, file.size, file.sha256, nullptr, &worker_.cancelled(),
                          limits_};
  request.progress = [&](double fraction) {
    // For example, 100 MB done, a 200 MB file half through and 400 MB in total give (100 + 100) /
    // 400 = 0.5.
    report((double(done) + double(file.size) * fraction) / double(total));
    if (showPercent) percent(fraction);
  };
  if (auto failed = fetchVerified(request)) return failed;
  fs::remove_all(staged, error);
  // A staged name is given only to a file that passed fetchVerified.
  fs::rename(partial, staged, error);
  if (error) return InstallMessage::cannotWrite(error);
  return std::nullopt;
}

std::optional<std::string> VupaMTInstaller::placeRuntime() {
  const fs::path staging = stagingFolder(files_.root());
  const fs::path lib = staging / "lib";
  std::error_code error;
  fs::remove_all(lib, error);
  // lib is rebuilt empty each time, so members from an earlier unpack cannot mix in.
  fs::create_directory(lib, error);
  if (error || !unpackZipMembers(staging / kWheelName, files_.runtime().members, lib) ||
      !fs::is_regular_file(fs::symlink_status(lib / files_.runtime().library, error)))
    return InstallMessage::unpackFailed;
  if (auto failed = placeItem(lib, files_.libFolder())) return failed;
  if (!files_.writeRuntimeMarker())
    return InstallMessage::cannotWrite(std::error_code(errno, std::generic_category()));
  // The wheel is deleted only after the marker is written; if placing fails, the wheel stays, and
  // the next attempt's digest check skips its download.
  fs::remove(staging / kWheelName, error);
  return std::nullopt;
}

std::optional<std::string> VupaMTInstaller::place(const std::string &code,
                                                  const std::vector<VupaMTFile> &files) {
  auto included = [&](auto matches) { return std::any_of(files.begin(), files.end(), matches); };
  // The run time is placed before any pair.
  if (included([&](const VupaMTFile &file) { return isRuntimeFile(file); }))
    if (auto failed = placeRuntime()) return failed;
  const fs::path staging = stagingFolder(files_.root());
  for (const std::string &pair : pairsOf(code)) {
    // Pairs with no downloaded file were installed already and are left alone.
    if (!included([&](const VupaMTFile &file) { return file.dest.rfind(pair + "/", 0) == 0; }))
      continue;
    if (auto failed = placeItem(staging / pair, files_.pairFolder(pair))) return failed;
    if (!files_.writePairMarker(pair))
      return InstallMessage::cannotWrite(std::error_code(errno, std::generic_category()));
  }
  std::error_code error;
  // Staging is removed only when it is empty, so anything still staged survives.
  if (fs::is_empty(staging, error)) fs::remove(staging, error);
  return std::nullopt;
}

void VupaMTInstaller::remove(const std::string &code) {
  // The hook runs before the code is checked, even for a code that is then refused.
  if (removalHook_) removalHook_(code);
  if (code == "en" || !VupaLanguages::isCatalogueLanguage(code))
    return endJob("không rõ ngôn ngữ " + code, 0);
  worker_.run([this, code] {
    std::int64_t freed = 0;
    std::optional<std::string> message;
    for (const std::string &pair : pairsOf(code))
      for (const fs::path &path : {files_.pairFolder(pair), stagingFolder(files_.root()) / pair}) {
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        freed += treeBytes(path);
        fs::remove_all(path, error);
        // A failure is recorded but the loop goes on; a later failure replaces the message.
        if (error)
          message = "không xoá được " + pair + " (" + InstallMessage::describe(error) + ")";
      }
    // The run time goes with the last language.
    std::error_code error;
    // installedLanguages runs after the folders are gone, so the removed language no longer
    // counts.
    if (!message && files_.installedLanguages().empty() && fs::exists(files_.libFolder(), error)) {
      freed += treeBytes(files_.libFolder());
      fs::remove_all(files_.libFolder(), error);
    }
    worker_.toMain([this, freed, message] { endJob(message, freed); });
  });
}

}  // namespace zelvan
