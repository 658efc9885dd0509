#include "platform/json_file_defaults.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <new>

#include "platform/app_id.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zelvan {
namespace fs = std::filesystem;

std::optional<Defaults::Json> parseSettingsDocument(std::string_view text, std::string &error) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Defaults::Json::object();
  // Values nested deeper than any setting needs are refused: writing and comparing documents
  // recurses, and an absurd nesting must not exhaust the stack.
  constexpr int kMaxDepth = 64;
  bool tooDeep = false;
  auto limitDepth = [&tooDeep](int depth, Defaults::Json::parse_event_t, Defaults::Json &) {
    tooDeep = tooDeep || depth > kMaxDepth;
    return !tooDeep;
  };
  Defaults::Json document = Defaults::Json::parse(text, limitDepth, false);
  if (tooDeep) {
    error = "nested too deeply";
  } else if (document.is_discarded()) {
    error = "not valid JSON";
  } else if (!document.is_object()) {
    error = "not a JSON object";
  } else {
    return document;
  }
  return std::nullopt;
}

fs::path JsonFileDefaults::standardPath() {
  fs::path home = configHome();
  return home.empty() ? fs::path() : home / "zelvan" / "settings.json";
}

JsonFileDefaults::JsonFileDefaults(fs::path file, NotificationCenter &center)
    : file_(std::move(file)), center_(center) {
  if (file_.empty()) {
    logLine("no configuration folder is known (HOME is unset); settings are kept in memory only");
    mustNotWrite_ = true;
    return;
  }
  Json loaded;
  if (read(loaded) == Read::ok) stored_ = inFile_ = std::move(loaded);
  watch();
}

JsonFileDefaults::~JsonFileDefaults() {
  if (monitor_) {
    g_signal_handlers_disconnect_by_data(monitor_, this);
    g_file_monitor_cancel(monitor_);
    g_object_unref(monitor_);
  }
}

// Reads and parses the file. A file that is not a settings document (too large to be one, or no
// JSON object) is moved aside, and reported, so that the next write cannot destroy it. A file
// that cannot be read, or moved aside, and a path that is no regular file (a FIFO, a folder: not
// ours to move) stop the writing instead.
JsonFileDefaults::Read JsonFileDefaults::read(Json &out) {
  constexpr std::uint64_t kMaxBytes = 1 << 20;  // settings take a few hundred bytes
  FileProblem problem;
  auto text = readRegularFile(file_, kMaxBytes, &problem);
  if (!text && problem.kind == FileProblem::Kind::missing) return Read::missing;
  std::string reason = problem.reason;
  bool notSettings = problem.kind == FileProblem::Kind::tooLarge;
  if (text) {
    try {
      if (auto parsed = parseSettingsDocument(*text, reason)) {
        out = std::move(*parsed);
        return Read::ok;
      }
      notSettings = true;
    } catch (const std::bad_alloc &) {
      reason = "too large for the memory left";
    }
  }
  if (notSettings) {
    if (auto aside = moveAside(file_)) {
      logLine("settings file " + file_.string() + " is " + reason + "; moved aside to " +
              aside->string());
      return Read::movedAside;
    }
    reason += ", and it cannot be moved aside";
  }
  logLine("cannot use settings file " + file_.string() + " (" + reason +
          "); settings changes are kept in memory only");
  mustNotWrite_ = true;
  return Read::unusable;
}

namespace {
// Creates the settings folder (private to the user) when it is missing.
bool ensureFolder(const fs::path &folder) {
  std::error_code error;
  if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
  if (error) logLine("cannot create " + folder.string() + ": " + error.message());
  return !error;
}
}  // namespace

bool JsonFileDefaults::persist(const Json &stored) {
  if (mustNotWrite_ || !ensureFolder(file_.parent_path())) return false;
  if (auto failure = writeFileAtomically(file_, stored.dump(2) + "\n", 0600)) {
    logLine("cannot save settings: " + *failure);
    return false;
  }
  inFile_ = stored;
  return true;
}

Defaults::Json JsonFileDefaults::withUnsavedChanges(Json fresh) const {
  for (const auto &[key, value] : stored_.items()) {
    auto saved = inFile_.find(key);
    if (saved == inFile_.end() || *saved != value) fresh[key] = value;
  }
  for (const auto &[key, value] : inFile_.items()) {
    if (!stored_.contains(key)) fresh.erase(key);
  }
  return fresh;
}

void JsonFileDefaults::reload() {
  if (file_.empty()) return;  // no file at all: the values live in memory only
  Json fresh = Json::object();
  switch (read(fresh)) {
    case Read::movedAside:
      // The bad file is aside now: put the values in memory back in its place. Should that fail,
      // the file holds nothing, and every value in memory counts as not saved.
      inFile_ = Json::object();
      persist(stored_);
      return;
    case Read::unusable:
      return;
    case Read::missing:
    case Read::ok:
      break;
  }
  Json values = withUnsavedChanges(fresh);
  inFile_ = std::move(fresh);
  if (values == stored_) return;  // our own write, or a change that changes nothing
  stored_ = std::move(values);
  center_.post(Notification::settingsChanged);
  center_.post(Notification::hotkeysChanged);
}

namespace {

bool concernsFile(GFile *file, const std::string &name) {
  if (!file) return false;
  char *base = g_file_get_basename(file);
  bool same = base && name == base;
  g_free(base);
  return same;
}

// Events after which the file is complete: a writer closed it, it was renamed into place or
// away, or it was removed. Plain "changed" events may come in the middle of a write.
bool completesAChange(GFileMonitorEvent event) {
  switch (event) {
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    case G_FILE_MONITOR_EVENT_DELETED:
    case G_FILE_MONITOR_EVENT_RENAMED:
    case G_FILE_MONITOR_EVENT_MOVED_IN:
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
      return true;
    default:
      return false;
  }
}

struct Watch {
  static void changed(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent event,
                      gpointer self) {
    auto *defaults = static_cast<JsonFileDefaults *>(self);
    std::string name = defaults->file().filename().string();
    if (completesAChange(event) && (concernsFile(file, name) || concernsFile(other, name))) {
      defaults->reload();
    }
  }
};

}  // namespace

void JsonFileDefaults::watch() {
  fs::path folder = file_.parent_path();
  ensureFolder(folder);
  GFile *dir = g_file_new_for_path(folder.c_str());
  GError *failure = nullptr;
  monitor_ = g_file_monitor_directory(dir, G_FILE_MONITOR_WATCH_MOVES, nullptr, &failure);
  g_object_unref(dir);
  if (!monitor_) {
    logLine("cannot watch " + folder.string() +
            " for settings changes: " + (failure ? failure->message : "unknown error"));
    g_clear_error(&failure);
    return;
  }
  g_signal_connect(monitor_, "changed", G_CALLBACK(Watch::changed), this);
}

}  // namespace zelvan
