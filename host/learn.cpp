#include "host/learn.h"

#include <zelvan/vupa.h>

#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/paths.h"

namespace zelvan::VupaLearn {
namespace {

namespace fs = std::filesystem;

struct State {
  std::optional<fs::path> path;
  bool dirty = false;
  std::optional<MainLoop::TimePoint> lastSave;  // none: never, the distant past
};

State &state() {
  static State s;
  return s;
}

// The folder of the file, made if needed and closed to everyone but the user.
bool makePrivateFolder(const fs::path &folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  if (!error) return true;
  logLine("cannot make " + folder.string() + ": " + error.message());
  return false;
}

}  // namespace

const fs::path &path() {
  auto &s = state();
  if (!s.path) s.path = applicationSupport() / "zelvan" / "user.tsv";
  return *s.path;
}

void setPath(fs::path file) {
  state() = State{};
  state().path = std::move(file);
}

int load() {
  int entries = vupa_user_load(path().c_str());
  if (entries >= 0) {
    logLine(std::to_string(entries) + " learned entries from " + path().string());
  }
  return entries;
}

void noteChange() {
  auto &s = state();
  s.dirty = true;
  MainLoop::TimePoint now = MainLoop::shared().now();
  if (!s.lastSave || now - *s.lastSave >= kInterval) saveNow();
}

bool saveNow() {
  auto &s = state();
  if (!s.dirty) return true;
  if (!makePrivateFolder(path().parent_path())) return false;
  int written = vupa_user_save(path().c_str());
  s.lastSave = MainLoop::shared().now();
  if (written < 0) {
    logLine("vupa_user_save(" + path().string() + ") failed");
    return false;
  }
  s.dirty = false;
  return true;
}

void clear() {
  vupa_user_clear();
  std::error_code ignored;
  fs::remove(path(), ignored);
  fs::remove(fs::path(path().string() + ".tmp"), ignored);
  state().dirty = false;
}

int count() {
  return vupa_user_count();
}

}  // namespace zelvan::VupaLearn
