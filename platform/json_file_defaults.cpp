#include "platform/json_file_defaults.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/app_id.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/paths.h"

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
  if (read(loaded) == Read::ok) stored_ = std::move(loaded);
  watch();
}

JsonFileDefaults::~JsonFileDefaults() {
  if (monitor_) {
    g_signal_handlers_disconnect_by_data(monitor_, this);
    g_file_monitor_cancel(monitor_);
    g_object_unref(monitor_);
  }
}

// Reads and parses the file. A file that is not a settings document is moved aside (and
// reported) so that the next write cannot destroy it; if it cannot be moved, writing stops.
JsonFileDefaults::Read JsonFileDefaults::read(Json &out) {
  int errorCode = 0;
  auto text = readWholeFile(file_, errorCode);
  std::string reason;
  if (!text && errorCode == ENOENT) return Read::missing;
  if (!text) reason = std::strerror(errorCode);
  if (text) {
    if (auto parsed = parseSettingsDocument(*text, reason)) {
      out = std::move(*parsed);
      return Read::ok;
    }
    if (auto aside = moveAside(file_)) {
      logLine("settings file " + file_.string() + " is " + reason + "; moved aside to " +
              aside->string());
      return Read::unusable;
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
  return true;
}

void JsonFileDefaults::reload() {
  if (file_.empty()) return;  // no file at all: the values live in memory only
  Json fresh = Json::object();
  switch (read(fresh)) {
    case Read::unusable:
      // The bad file is aside now: put the last good values back in its place.
      persist(stored_);
      return;
    case Read::missing:
    case Read::ok:
      break;
  }
  if (fresh == stored_) return;  // our own write, or a change that changes nothing
  stored_ = std::move(fresh);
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
