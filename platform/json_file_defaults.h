// Settings kept in a JSON file (one object of key → value), shared by every process of the
// program: each write replaces the file atomically, and a change another process makes is
// noticed through a file monitor, re-read and announced with the settings-changed and
// hotkeys-changed notifications.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/defaults.h"
#include "platform/notification_center.h"

typedef struct _GFileMonitor GFileMonitor;

namespace zelvan {

// Parses a settings document. Empty or blank text is an empty object; anything that is not a
// JSON object is refused with a reason.
std::optional<Defaults::Json> parseSettingsDocument(std::string_view text, std::string &error);

class JsonFileDefaults final : public Defaults {
 public:
  // Loads the file (a corrupt or oversized one is moved aside and reported) and starts watching
  // it on the thread-default GLib main context of the calling thread.
  explicit JsonFileDefaults(std::filesystem::path file,
                            NotificationCenter &center = NotificationCenter::defaultCenter());
  ~JsonFileDefaults() override;
  JsonFileDefaults(const JsonFileDefaults &) = delete;
  JsonFileDefaults &operator=(const JsonFileDefaults &) = delete;

  // $XDG_CONFIG_HOME/zelvan/settings.json (default ~/.config).
  static std::filesystem::path standardPath();

  const std::filesystem::path &file() const { return file_; }
  // Re-reads the file; when its values differ from those in memory, takes them and posts the
  // change notifications. The file monitor calls this.
  void reload();

 protected:
  bool persist(const Json &stored) override;
  void refresh() override { reload(); }

 private:
  enum class Read { ok, missing, movedAside, unusable };
  Read read(Json &out);
  // The values just read from the file, with the changes made here that the file does not hold
  // (their saving failed): a value the user chose stays chosen until it can be saved.
  Json withUnsavedChanges(Json fresh) const;
  void watch();

  std::filesystem::path file_;
  NotificationCenter &center_;
  // What the file holds, as last read or written.
  Json inFile_ = Json::object();
  // Set when the file exists but can be neither read nor moved aside: writing would destroy it.
  bool mustNotWrite_ = false;
  GFileMonitor *monitor_ = nullptr;
};

}  // namespace zelvan
