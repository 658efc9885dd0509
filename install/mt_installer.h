// The translation model installer: a queue of jobs that add or remove one language at a time.
// Adding a language fetches the files it lacks (the run time when this build downloads it, the
// models of its two pairs with English), verifies each, keeps verified files in the staging
// folder so that an interrupted add resumes, and places the pairs only when every file is there.
// Removing a language deletes its pairs, and the run time with the last language.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download.h"
#include "install_worker.h"
#include "mt_files.h"
#include "platform/main_loop.h"
#include "platform/replaceable.h"

namespace zelvan {

// One file of an add job.
struct VupaMTFile {
  std::string url;
  std::string sha256;
  std::int64_t size = 0;
  std::string dest;  // relative to the staging folder and to the root
  bool operator==(const VupaMTFile &) const = default;
};

// The sum of the files' sizes.
std::int64_t totalBytes(const std::vector<VupaMTFile> &files);

enum class JobKind { add, remove };

// Applied to every download URL when a job starts (tests point the hosts at a local server).
Replaceable<std::string(const std::string &url)> &mtUrlMapping();
// The free bytes for the translation root: those of the nearest folder above it that exists.
Replaceable<std::int64_t(const std::filesystem::path &root)> &freeSpaceProbe();

// Where the files come from: the model hub and the package file host of the run time.
struct VupaMTHosts {
  std::string modelHub;
  std::string packageHost;
  static VupaMTHosts configured();  // the build's settings
};

class VupaMTInstaller {
 public:
  // Called on the main loop just before a language's files are removed, so that the translation
  // helper, which may hold them open, can be stopped (asynchronously; not waited for).
  using RemovalHook = std::function<void(const std::string &code)>;

  VupaMTInstaller(VupaMTFiles &files, VupaMTHosts hosts, DownloadLimits limits = {});
  // The process-wide installer over VupaMTFiles::shared() and the configured hosts.
  static VupaMTInstaller &shared();

  // The files on disk the installer fills and empties.
  VupaMTFiles &files() const { return files_; }

  // Everything below runs on the main loop.
  std::vector<VupaMTFile> filesNeeded(std::string_view code);
  void enqueue(JobKind kind, const std::string &code);
  // The code's current or pending job: its kind and whether it is the current one.
  std::optional<std::pair<JobKind, bool>> jobFor(std::string_view code) const;
  bool jobRunning() const { return current_.has_value(); }
  bool addRunning() const { return current_ && current_->kind == JobKind::add; }
  // Drops the code's pending job, or stops its running add; a cancelled add leaves no message
  // and keeps the verified files for the next attempt.
  void cancel(const std::string &code);
  void setRemovalHook(RemovalHook hook) { removalHook_ = std::move(hook); }

  std::string statusText();
  std::string progressText() const;
  // The last message for the language: an error, or the space a removal freed.
  std::optional<std::string> message(const std::string &code) const;
  double fraction() const { return fraction_; }
  bool installing() const { return installing_; }

 private:
  struct Job {
    JobKind kind;
    std::string code;
  };
  using Done = std::function<void(const std::optional<std::string> &message, std::int64_t freed)>;

  void runNext();
  void endJob(const std::optional<std::string> &message, std::int64_t freedBytes);
  void changed();
  std::optional<std::string> addCheck(const std::string &code,
                                      const std::vector<VupaMTFile> &files);
  void add(const std::string &code);
  void remove(const std::string &code);
  std::optional<std::string> fetchAll(const std::vector<VupaMTFile> &files, std::int64_t total);
  std::optional<std::string> fetchOne(const VupaMTFile &file, std::int64_t done,
                                      std::int64_t total);
  std::optional<std::string> place(const std::string &code, const std::vector<VupaMTFile> &files);
  std::optional<std::string> placeRuntime();
  std::filesystem::path stagedPath(const VupaMTFile &file) const;
  bool isRuntimeFile(const VupaMTFile &file) const;
  std::string languageList();

  VupaMTFiles &files_;
  VupaMTHosts hosts_;
  DownloadLimits limits_;
  RemovalHook removalHook_;

  std::optional<Job> current_;
  std::deque<Job> pending_;
  std::map<std::string, std::string> messages_;
  bool installing_ = false;
  int fileNumber_ = 0, fileCount_ = 0, filePercent_ = -1;
  double fraction_ = 0;
  MainLoop::TimePoint lastChange_{};
  InstallWorker worker_;
};

}  // namespace zelvan
