// A private ibus-daemon for tests: its own D-Bus session bus, temporary home and XDG folders,
// no panel, no config program, no X display, and the component description of the build folder,
// so that the daemon starts the zelvan program just built. Every process it starts is stopped
// when it goes, also when a test fails.
#pragma once

#include <ibus.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zelvan::test {

// The folders ibus-daemon reads component descriptions from.
enum class Components {
  build,  // the build folder's, for the zelvan program just built
  // IBus's system folder, as in a session that has not read zelvan's environment file
  system,
  // the system folder and the user's ($XDG_DATA_HOME/ibus/component), as after the login that
  // read it
  systemAndUser,
};

class PrivateIBus {
 public:
  // Starts both daemons and waits (with a deadline) until IBus answers and, with the build's
  // components, knows the engine. ok() tells whether that worked; error() says what went wrong.
  explicit PrivateIBus(Components components = Components::build);
  ~PrivateIBus();
  PrivateIBus(const PrivateIBus &) = delete;
  PrivateIBus &operator=(const PrivateIBus &) = delete;

  bool ok() const { return error_.empty(); }
  const std::string &error() const { return error_; }
  IBusBus *bus() const { return bus_; }
  const std::filesystem::path &home() const { return root_; }
  // The environment the daemons run with (and zelvan inherits).
  const std::map<std::string, std::string> &environment() const { return env_; }
  // Starts the engine program as ibus-daemon would, but as a child of this process so its exit
  // status can be read, and waits until it serves the engine; its pid, or -1.
  pid_t startEngine(const std::string &program, const std::string &busName);

  struct Output {
    int status = -1;  // the wait status
    std::string out, errors;
  };
  // Runs the program (searched in PATH) to its end in the daemons' environment, with the
  // settings given changed.
  Output run(std::vector<std::string> argv,
             const std::map<std::string, std::string> &changed = {}) const;

 private:
  bool startSessionBus();
  bool startIBus();
  bool connect(bool needsEngine);

  std::filesystem::path root_;
  std::map<std::string, std::string> env_;
  std::vector<pid_t> groups_;  // process groups started, stopped in reverse order
  IBusBus *bus_ = nullptr;
  std::string error_;
};

// Starts argv in a process group of its own with the given environment; its standard output goes
// to outFd when given. The pid, or -1.
pid_t spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
            int outFd = -1);
// Reads one line from fd within the deadline.
std::string readLine(int fd, double seconds);
// Stops a process group: SIGTERM, then SIGKILL if the leader is still there after a deadline.
void stopGroup(pid_t group);

// Runs the default main context until done() or the deadline; false on timeout.
bool pollUntil(const std::function<bool()> &done, double seconds = 20);

}  // namespace zelvan::test
