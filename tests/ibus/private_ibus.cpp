/*
 * Runs a private D-Bus session bus and ibus-daemon for tests and connects this process to them as
 * an IBus client. The constructor builds a temporary root with its own home and XDG folders and an
 * environment map env_, then runs startSessionBus, which adds the bus address to env_, then
 * startIBus, then connect, which copies env_ into this process and waits for the daemon. Each step
 * records error_ and ends the chain when it fails. Every child is started as the leader of its own
 * process group and kept in groups_, which the destructor stops newest first before removing the
 * root.
 */
#include "private_ibus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

extern char **environ;

namespace zelvan::test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> environmentLines(const std::map<std::string, std::string> &env) {
  std::vector<std::string> lines;
  for (const auto &[name, value] : env) lines.push_back(name + "=" + value);
  return lines;
}

}  // namespace

// Each child leads a new process group (process group 0 means its own pid), so stopGroup can
// signal it together with anything it forks; only standard output is redirected, standard error
// stays the test's.
pid_t spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
            int outFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char *> args, envp;
  for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  auto lines = environmentLines(env);
  for (auto &l : lines) envp.push_back(l.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // argv[0] is looked up in this process's PATH, not in the PATH given in env; any failure to
  // spawn is reported as -1.
  if (posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Reads one byte at a time so nothing after the newline is taken from the pipe, polling in 100 ms
// slices until the deadline; a newline, end of file or a read error ends the line, and a timeout
// returns what was read so far, possibly nothing.
std::string readLine(int fd, double seconds) {
  std::string line;
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  char c;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  return line;
}

// Waits up to 5 s for the leader after SIGTERM; SIGKILL goes to the whole group either way, to end
// children that outlived the leader, and one more non-blocking waitpid then tries to reap the
// leader.
void stopGroup(pid_t group) {
  kill(-group, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    pid_t waited = waitpid(group, nullptr, WNOHANG);
    if (waited == group || waited < 0) break;  // gone, or reaped already by its test
    // poll with no descriptors serves as a 20 ms sleep.
    pollfd none{-1, 0, 0};
    poll(&none, 0, 20);
  }
  kill(-group, SIGKILL);
  waitpid(group, nullptr, WNOHANG);
}

namespace {

// systemAndUser joins two folders with a colon, the system folder first; the final return only
// covers values outside the enum.
std::string componentPath(Components components, const std::filesystem::path &dataHome) {
  switch (components) {
    case Components::build:
      return ZELVAN_IBUS_TEST_COMPONENT_DIR;
    case Components::system:
      return ZELVAN_IBUS_SYSTEM_COMPONENT_DIR;
    case Components::systemAndUser:
      return std::string(ZELVAN_IBUS_SYSTEM_COMPONENT_DIR) + ":" +
             (dataHome / "ibus" / "component").string();
  }
  return "";
}

}  // namespace

// done() is checked before the deadline, so a condition already true returns true at once; the
// deadline is only checked between iterations, so a slow done() or dispatch can run past it.
bool pollUntil(const std::function<bool()> &done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    // Waits at most 20 ms for an event, so conditions outside the loop are seen too.
    GMainContext *context = g_main_context_default();
    if (!g_main_context_iteration(context, FALSE)) {
      pollfd none{-1, 0, 0};
      poll(&none, 0, 20);
    }
  }
  return true;
}

PrivateIBus::PrivateIBus(Components components) {
  // mkdtemp replaces the XXXXXX in place, so pattern holds the new folder's name afterwards.
  char pattern[] = "/tmp/zelvan-ibus-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "cannot make a temporary folder";
    return;
  }
  root_ = pattern;
  for (const char *dir : {"config", "data", "cache", "runtime"}) {
    std::filesystem::create_directories(root_ / dir);
  }
  // The runtime folder is made owner-only (0700), as XDG_RUNTIME_DIR requires.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  // env_ is built from scratch rather than from this process's environment, so only these
  // variables and the kept ones below reach the children; the IBus socket lives inside the root.
  env_ = {{"HOME", root_.string()},
          {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
          {"XDG_CONFIG_HOME", (root_ / "config").string()},
          {"XDG_DATA_HOME", (root_ / "data").string()},
          {"XDG_CACHE_HOME", (root_ / "cache").string()},
          {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
          {"GSETTINGS_BACKEND", "memory"},
          {"IBUS_COMPONENT_PATH", componentPath(components, root_ / "data")},
          {"IBUS_ADDRESS", "unix:path=" + (root_ / "ibus.socket").string()}};
  // Each of these is copied only when the test's own environment sets it.
  for (const char *keep :
       {"DISPLAY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "ZELVAN_MT_DIR",
        "ZELVAN_MT_MANIFEST", "ZELVAN_MT_HELPER", "PULSE_SERVER", "ZELVAN_VOICE_DIR",
        "ZELVAN_VOICE_HELPER", "ZELVAN_VOICE_TEST_WAV", "ZELVAN_VOICE_NO_MIC", "ZELVAN_FAKE_TEXT",
        "QT_QPA_PLATFORM"}) {
    if (const char *value = std::getenv(keep)) env_[keep] = value;
  }
  // Each step runs only if the one before succeeded; only the build's components require the
  // engine zelvan to be known.
  if (startSessionBus() && startIBus()) connect(components == Components::build);
}

bool PrivateIBus::startSessionBus() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return error_ = "pipe failed", false;
  pid_t pid = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1",
                     "--address=unix:dir=" + root_.string()},
                    env_, fds[1]);
  // Closing this process's write end lets readLine see end of file if dbus-daemon exits without
  // printing an address.
  close(fds[1]);
  // --print-address=1 writes the address as one line to the pipe; up to 10 s are given for it.
  std::string address = pid > 0 ? readLine(fds[0], 10) : "";
  close(fds[0]);
  // The daemon is recorded even when no address came, so the destructor still stops it.
  if (pid > 0) groups_.push_back(pid);
  if (address.empty()) return error_ = "dbus-daemon did not start", false;
  env_["DBUS_SESSION_BUS_ADDRESS"] = address;
  return true;
}

// The daemon finds the session bus through DBUS_SESSION_BUS_ADDRESS in env_; a pid here only means
// it was spawned, and connect waits until it answers.
bool PrivateIBus::startIBus() {
  pid_t pid =
      spawn({"ibus-daemon", "--panel=disable", "--config=disable", "--emoji-extension=disable",
             "--cache=none", "--address=" + env_["IBUS_ADDRESS"]},
            env_);
  if (pid <= 0) return error_ = "ibus-daemon did not start", false;
  groups_.push_back(pid);
  return true;
}

bool PrivateIBus::connect(bool needsEngine) {
  // This process is the client: it finds the daemon through IBUS_ADDRESS.
  for (const auto &[name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
  ibus_init();
  // A bus that is not connected yet is dropped and a new one made on the next poll, so each try is
  // a fresh connection attempt, within the default 20 s.
  bool up = pollUntil([this] {
    if (!bus_) bus_ = ibus_bus_new();
    if (ibus_bus_is_connected(bus_)) return true;
    g_object_unref(bus_);
    bus_ = nullptr;
    return false;
  });
  if (!up) return error_ = "ibus-daemon did not answer", false;
  if (!needsEngine) return true;
  const gchar *names[] = {"zelvan", nullptr};
  // The returned array ends with null and belongs to the caller: each description is unreffed and
  // the array freed, whether or not zelvan was found.
  IBusEngineDesc **engines = ibus_bus_get_engines_by_names(bus_, names);
  bool known = engines && engines[0];
  for (IBusEngineDesc **d = engines; d && *d; ++d) g_object_unref(*d);
  g_free(engines);
  if (!known) return error_ = "ibus-daemon does not know the engine zelvan", false;
  return true;
}

pid_t PrivateIBus::startEngine(const std::string &program, const std::string &busName) {
  pid_t pid = spawn({program, "--ibus"}, env_);
  if (pid <= 0) return -1;
  groups_.push_back(pid);
  // Waits, up to the default 20 s, until some process owns busName on the IBus bus; on timeout -1
  // is returned, but the pid stays in groups_ and the destructor still stops it.
  bool serving = pollUntil([&] { return ibus_bus_name_has_owner(bus_, busName.c_str()) == TRUE; });
  return serving ? pid : -1;
}

PrivateIBus::Output PrivateIBus::run(std::vector<std::string> argv,
                                     const std::map<std::string, std::string> &changed) const {
  // A copy of env_, so the changed settings reach only this child.
  auto settings = env_;
  for (const auto &[name, value] : changed) settings[name] = value;
  auto lines = environmentLines(settings);
  std::vector<char *> envp, args;
  for (auto &l : lines) envp.push_back(l.data());
  for (auto &a : argv) args.push_back(a.data());
  envp.push_back(nullptr);
  args.push_back(nullptr);
  gchar *out = nullptr, *errors = nullptr;
  Output output;
  // The program is looked up in the PATH of envp; status starts as -1 and is kept if no wait
  // status is filled in.
  g_spawn_sync(nullptr, args.data(), envp.data(), G_SPAWN_SEARCH_PATH_FROM_ENVP, nullptr, nullptr,
               &out, &errors, &output.status, nullptr);
  output.out = out ? out : "";
  output.errors = errors ? errors : "";
  g_free(out);
  g_free(errors);
  return output;
}

// The bus is released first; groups_ are stopped newest first, so ibus-daemon and engines end
// before the session bus they use, and remove_all with an error_code does not throw.
PrivateIBus::~PrivateIBus() {
  if (bus_) g_object_unref(bus_);
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) stopGroup(*it);
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

}  // namespace zelvan::test
