#include "host/learn.h"

#include <sys/resource.h>
#include <unistd.h>
#include <zelvan/vupa.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "host/learn_clears.h"
#include "platform/app_id.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/paths.h"
#include "platform/serial_queue.h"

namespace zelvan::VupaLearn {
namespace {

namespace fs = std::filesystem;

// A failure is logged when it first happens and again only when its cause changes; a success
// ends it, so that the next failure is logged again.
class FailureLog {
 public:
  void report(const std::string &line) {
    std::lock_guard lock(mutex_);
    if (line == last_) return;
    last_ = line;
    logLine(line);
  }
  void succeeded() {
    std::lock_guard lock(mutex_);
    last_.clear();
  }

 private:
  std::mutex mutex_;
  std::string last_;
};

struct State {
  std::optional<fs::path> path;
  std::uint64_t changes = 0;                    // changes noted, counted on the main thread
  std::atomic<std::uint64_t> saved{0};          // how many of them the file holds, set by the saves
  std::uint64_t queued = 0;                     // how many the latest queued save holds
  std::atomic<std::uint64_t> attempted{0};      // ... and the latest save that ran, set by it
  std::optional<MainLoop::TimePoint> lastSave;  // none: never, the distant past
  std::optional<MainLoop::TimePoint> lastFocusOutSave;  // when the last focus out saved
  std::shared_ptr<WorkItem> focusOutSave;  // the save of focus outs that came too soon after it
  // The file holds what a clear could not remove: the next save replaces it instead of merging
  // it back. Used by the saves, and by the main thread only while none runs.
  bool replaceOnDisk = false;
  // The mark of the latest clear this process knows of; kept on the main thread.
  std::string clearMark;
  FailureLog failures;
};

State &state() {
  static State s;
  return s;
}

// The saves' thread runs at a lower priority, so that a save yields the processor to the keys
// typed meanwhile (which share it with the application and the bus) instead of delaying them.
SerialQueue &queue() {
  static SerialQueue q(appId(".learn"));
  static const bool lowered = [] {
    q.async([] { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); });
    return true;
  }();
  (void)lowered;
  return q;
}

bool dirty() {
  return state().changes != state().saved.load();
}

// Why the file could not be used, to follow its name in a log line.
std::string reason(const vupa_user_report &r) {
  switch (r.status) {
    case VUPA_USER_UNREADABLE:
      return std::string("cannot be read: ") + std::strerror(r.error);
    case VUPA_USER_NOT_REGULAR:
      return "is not a regular file";
    case VUPA_USER_TOO_LARGE:
      return "is larger than " + std::to_string(VUPA_USER_MAX_BYTES >> 20) + " MiB";
    case VUPA_USER_UNPARSABLE:
      return "is not a learned-data file";
    case VUPA_USER_NEWER:
      return "was written by a newer version";
    case VUPA_USER_NO_MEMORY:
      return "could not be handled whole: out of memory";
    default:
      return std::string("cannot be used: ") + std::strerror(r.error);
  }
}

// Files that no save may replace while they stay where they are.
bool unusable(int status) {
  return status == VUPA_USER_UNREADABLE || status == VUPA_USER_NOT_REGULAR ||
         status == VUPA_USER_UNPARSABLE || status == VUPA_USER_NEWER;
}

// Moves an unusable file out of the way, whole; false when it has to stay.
bool setAside(const fs::path &file, const vupa_user_report &r) {
  auto aside = moveAside(file, "bad");
  const int error = errno;
  std::string what = file.string() + " " + reason(r);
  if (aside) {
    state().failures.report(what + ": moved to " + aside->string());
  } else {
    state().failures.report(what + "; it cannot be moved aside (" + std::strerror(error) +
                            "), so learned data is not saved until it is gone");
  }
  return aside.has_value();
}

// The folder of the file, made if needed and closed to everyone but the user.
bool makePrivateFolder(const fs::path &folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  if (!error) return true;
  state().failures.report("cannot make " + folder.string() + ": " + error.message());
  return false;
}

// After another process cleared the file: this one forgets what it learned before, instead of
// merging it back. Runs on the main thread.
void adoptClear(const std::string &mark) {
  auto &s = state();
  if (mark == s.clearMark) return;
  vupa_user_clear();
  s.clearMark = mark;
  s.saved = s.changes;
  logLine("the learned data was cleared by another process: forgotten here too");
}

// Writes the snapshot into the file, merged with what the file holds, unless the file was
// cleared since `mark`. Runs on the queue.
bool write(vupa_user_snapshot *snapshot, const fs::path &file, const std::string &mark) {
  auto &s = state();
  if (!makePrivateFolder(file.parent_path())) return false;
  ClearLock lock(file);
  if (std::string now = clearMark(file); now != mark) {
    MainLoop::shared().post([now] { adoptClear(now); });
    return false;
  }
  vupa_user_report r{};
  int merge = s.replaceOnDisk ? 0 : 1;
  int written = vupa_user_snapshot_save(snapshot, file.c_str(), merge, &r);
  if (written < 0 && unusable(r.status) && setAside(file, r)) {
    written = vupa_user_snapshot_save(snapshot, file.c_str(), merge, &r);
  }
  if (written < 0) {
    std::string why = r.status == VUPA_USER_FAILED ? std::strerror(r.error) : reason(r);
    if (!unusable(r.status)) s.failures.report("cannot save " + file.string() + ": " + why);
    return false;
  }
  s.failures.succeeded();
  s.replaceOnDisk = false;
  return true;
}

// A save of every change noted so far waits on the queue: a second one would write the same.
bool saveQueued() {
  auto &s = state();
  return s.queued == s.changes && s.attempted.load() != s.queued;
}

// Takes a copy of the learned tables here, on the main thread, and saves it on the queue.
void queueSave() {
  auto &s = state();
  if (!dirty() || saveQueued()) return;
  std::shared_ptr<vupa_user_snapshot> snapshot(vupa_user_snapshot_take(), vupa_user_snapshot_free);
  if (!snapshot) {
    s.failures.report("cannot save the learned data: out of memory");
    return;
  }
  s.queued = s.changes;
  queue().async([snapshot, changes = s.changes, file = path(), mark = s.clearMark] {
    if (write(snapshot.get(), file, mark)) state().saved.store(changes);
    state().attempted.store(changes);
  });
}

// Saves in the background what changed since the last successful save.
void saveChanges() {
  if (!dirty()) return;
  state().lastSave = MainLoop::shared().now();
  queueSave();
}

}  // namespace

const fs::path &path() {
  auto &s = state();
  if (!s.path) s.path = applicationSupport() / "zelvan" / "user.tsv";
  return *s.path;
}

void setPath(fs::path file) {
  waitForSaves();
  auto &s = state();
  s.path = std::move(file);
  s.changes = 0;
  s.saved = 0;
  s.queued = 0;
  s.attempted = 0;
  s.lastSave.reset();
  s.lastFocusOutSave.reset();
  if (s.focusOutSave) s.focusOutSave->cancel();
  s.focusOutSave.reset();
  s.replaceOnDisk = false;
  s.clearMark.clear();
  s.failures.succeeded();
}

int load() {
  state().clearMark = clearMark(path());
  vupa_user_report r{};
  int entries = vupa_user_load_report(path().c_str(), &r);
  const std::string file = path().string();
  if (r.status == VUPA_USER_OK || r.entries > 0) {
    logLine(std::to_string(r.entries) + " learned entries from " + file);
  }
  if (unusable(r.status)) {
    setAside(path(), r);
  } else if (r.status != VUPA_USER_OK && r.status != VUPA_USER_ABSENT) {
    logLine(file + " " + reason(r) + ": saves add to it instead of replacing it");
  }
  return entries;
}

void noteChange() {
  auto &s = state();
  ++s.changes;
  MainLoop &loop = MainLoop::shared();
  if (s.lastSave && loop.now() - *s.lastSave < kInterval) return;
  s.lastSave = loop.now();
  loop.post(queueSave);
}

void saveInBackground() {
  auto &s = state();
  if (!dirty() || s.focusOutSave) return;
  MainLoop &loop = MainLoop::shared();
  MainLoop::TimePoint due = s.lastFocusOutSave ? *s.lastFocusOutSave + kFocusOutGap : loop.now();
  if (loop.now() < due) {
    s.focusOutSave = loop.postAfter(due - loop.now(), [] {
      state().focusOutSave.reset();
      saveInBackground();
    });
    return;
  }
  s.lastFocusOutSave = loop.now();
  saveChanges();
}

bool saveNow() {
  saveChanges();
  waitForSaves();
  return !dirty();
}

void waitForSaves() {
  queue().drain();
}

void clear() {
  waitForSaves();
  vupa_user_clear();
  auto &s = state();
  std::error_code error, ignored;
  if (makePrivateFolder(path().parent_path())) {
    ClearLock lock(path());
    s.clearMark = markClear(path());
    fs::remove(path(), error);
  }
  fs::remove(fs::path(path().string() + ".tmp"), ignored);
  s.replaceOnDisk = static_cast<bool>(error) || s.clearMark.empty();
  s.saved = s.changes;
}

int count() {
  return vupa_user_count();
}

}  // namespace zelvan::VupaLearn
