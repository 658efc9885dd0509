// A private fcitx5 for tests: its own D-Bus session bus, temporary home and XDG folders, no
// display, only the addons the tests need (D-Bus, its input-method frontend, the KDE panel
// protocol, the keyboard and zelvan) and the zelvan addon of the build folder, with a profile
// whose only group holds the US keyboard and zelvan, zelvan active. Every process it starts is
// stopped when it goes, also when a test fails.
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zelvan::test {

class PrivateFcitx5 {
 public:
  // Starts both daemons and waits (with a deadline) until fcitx5 serves its input-method
  // interface. ok() tells whether that worked; error() says what went wrong.
  PrivateFcitx5();
  ~PrivateFcitx5();
  PrivateFcitx5(const PrivateFcitx5 &) = delete;
  PrivateFcitx5 &operator=(const PrivateFcitx5 &) = delete;

  // Whether fcitx5 can load the addon of this build: not a sanitized one, whose run time fcitx5
  // lacks.
  static bool canLoadTheAddon();

  bool ok() const { return error_.empty(); }
  const std::string &error() const { return error_; }
  GDBusConnection *bus() const { return bus_; }
  const std::filesystem::path &home() const { return root_; }
  // zelvan's settings file in the private configuration folder.
  std::filesystem::path settingsFile() const;
  // Ends fcitx5 as the session does, with SIGTERM; whether it exited with status 0.
  bool terminateFcitx5();

 private:
  bool start(const std::vector<std::string> &argv, GPid &pid, int *out = nullptr);
  bool startSessionBus();
  bool startFcitx5();
  void writeProfile() const;

  std::filesystem::path root_;
  std::map<std::string, std::string> env_;
  std::vector<GPid> processes_;  // stopped in reverse order
  GPid fcitx5_ = 0;
  GDBusConnection *bus_ = nullptr;
  std::string error_;
};

// Runs the default main context until done() or the deadline; false on timeout.
bool runUntil(const std::function<bool()> &done, double seconds = 20);
// Runs the default main context until nothing is ready.
void drainEvents();

}  // namespace zelvan::test
