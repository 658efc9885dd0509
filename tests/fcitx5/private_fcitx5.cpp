/*
 * Runs an isolated fcitx5 for tests. The constructor makes a temporary folder under /tmp and
 * builds an environment map whose HOME and XDG folders point into it. It then writes an fcitx5
 * profile and config, starts a dbus-daemon with a socket in that folder, starts fcitx5 with the
 * same environment, and connects this process to that bus. Each step sets error_ and stops at the
 * first failure, so ok() turns false from there on. Every spawned pid is kept in processes_, and
 * the destructor stops them and deletes the folder; runUntil and drainEvents pump the default GLib
 * main context so bus callbacks run while a test waits.
 */
#include "private_fcitx5.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace zelvan::test {
namespace {

using Clock = std::chrono::steady_clock;

// startFcitx5 disables every addon and then enables only this list.
constexpr const char *kAddons = "dbus,dbusfrontend,kimpanel,keyboard,zelvan";
// Each XDG variable paired with the subfolder of the temporary root it points to; the constructor
// creates each folder and sets the variable.
constexpr std::pair<const char *, const char *> kUserFolders[] = {{"XDG_CONFIG_HOME", "config"},
                                                                  {"XDG_DATA_HOME", "data"},
                                                                  {"XDG_CACHE_HOME", "cache"},
                                                                  {"XDG_RUNTIME_DIR", "runtime"}};

// Ends a process: SIGTERM, then SIGKILL when it is still there after a deadline.
void stop(GPid pid) {
  kill(pid, SIGTERM);
  // SIGTERM gets five seconds, polled every 20 ms; waitpid with WNOHANG returns nonzero once the
  // child is reaped, or on an error such as the pid not being a child.
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    g_usleep(20000);
  }
  // The blocking waitpid after SIGKILL reaps the child so no zombie is left.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Reads one byte at a time until a line feed, end of file, a failed read or the 10-second
// deadline, which is checked between reads; the line feed is dropped, and an empty result means
// nothing arrived.
std::string firstLine(int fd) {
  std::string line;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  char c;
  while (Clock::now() < deadline && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

// done() is tested before each iteration, so a condition that already holds returns true at once;
// the iteration does not block, and a 5 ms sleep after an idle pass keeps the loop from spinning.
bool runUntil(const std::function<bool()> &done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
  return true;
}

// Dispatches only what is ready now and does not wait for events that have yet to arrive.
void drainEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool PrivateFcitx5::canLoadTheAddon() {
  // ZELVAN_FCITX5_SANITIZED is a build-time macro; nonzero marks a sanitized build of the addon.
  return ZELVAN_FCITX5_SANITIZED == 0;
}

PrivateFcitx5::PrivateFcitx5() {
  if (!canLoadTheAddon()) {
    error_ = "fcitx5 cannot load a sanitized addon";
    return;
  }
  char pattern[] = "/tmp/zelvan-fcitx5-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so pattern then holds the path of the folder it created.
  if (!mkdtemp(pattern)) {
    error_ = "cannot make a temporary folder";
    return;
  }
  root_ = pattern;
  // Children get only this map as their environment; PATH is taken from the test when it is set,
  // else from the fallback.
  env_ = {{"HOME", root_.string()},
          {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
          // The build's addon descriptions first, then the system's for fcitx5's own addons.
          {"XDG_DATA_DIRS", ZELVAN_FCITX5_TEST_DATA_DIR ":/usr/local/share:/usr/share"},
          {"FCITX_ADDON_DIRS", ZELVAN_FCITX5_TEST_ADDON_DIR ":" ZELVAN_FCITX5_SYSTEM_ADDON_DIR}};
  // Every XDG folder is one of the temporary home's own.
  for (auto [variable, folder] : kUserFolders) {
    std::filesystem::create_directories(root_ / folder);
    env_[variable] = (root_ / folder).string();
  }
  // The runtime folder is limited to its owner, as the XDG Base Directory spec requires of
  // XDG_RUNTIME_DIR.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  for (const char *keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    // The sanitizer options are passed on so spawned processes report under the test's settings.
    if (const char *value = std::getenv(keep)) env_[keep] = value;
  }
  writeProfile();
  // The bus has to come first: startSessionBus puts DBUS_SESSION_BUS_ADDRESS into env_, and fcitx5
  // inherits it.
  if (!startSessionBus() || !startFcitx5()) return;
  // This process is the client: it finds fcitx5 through the private bus.
  GError *failure = nullptr;
  bus_ = g_dbus_connection_new_for_address_sync(
      env_["DBUS_SESSION_BUS_ADDRESS"].c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &failure);
  if (!bus_) {
    error_ = std::string("cannot connect to the private bus: ") + failure->message;
    g_error_free(failure);
    return;
  }
  // fcitx5 counts as up once it owns org.fcitx.Fcitx5; a failed call counts as not owned and is
  // retried until runUntil's default deadline of 20 seconds.
  bool up = runUntil([this] {
    GVariant *reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.fcitx.Fcitx5"), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) g_variant_get(reply, "(b)", &owned), g_variant_unref(reply);
    return owned == TRUE;
  });
  if (!up) error_ = "fcitx5 did not come up on the private bus";
}

std::filesystem::path PrivateFcitx5::settingsFile() const {
  return root_ / "config" / "zelvan" / "settings.json";
}

void PrivateFcitx5::writeProfile() const {
  std::filesystem::path folder = root_ / "config" / "fcitx5";
  std::filesystem::create_directories(folder);
  // The ofstream temporaries are flushed and closed when each statement ends, so both files exist
  // before fcitx5 starts.
  std::ofstream(folder / "profile") << "[Groups/0]\nName=Default\nDefault Layout=us\n"
                                       "DefaultIM=zelvan\n\n"
                                       "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                       "[Groups/0/Items/1]\nName=zelvan\nLayout=\n\n"
                                       "[GroupOrder]\n0=Default\n";
  // Every new field starts with zelvan active, each with its own state.
  std::ofstream(folder / "config") << "[Behavior]\nActiveByDefault=True\nShareInputState=No\n"
                                      "PreeditEnabledByDefault=True\n"
                                      "ShowInputMethodInformation=False\n";
}

// args and envp point into argv and the local lines, which must outlive the spawn call; argv[0] is
// looked up in env_'s PATH, and the child stays unreaped so stop and terminateFcitx5 can waitpid
// it; out, when given, receives the read end of the child's stdout pipe.
bool PrivateFcitx5::start(const std::vector<std::string> &argv, GPid &pid, int *out) {
  std::vector<std::string> lines;
  for (const auto &[name, value] : env_) lines.push_back(name + "=" + value);
  std::vector<char *> args, envp;
  for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  for (auto &l : lines) envp.push_back(l.data());
  args.push_back(nullptr);
  envp.push_back(nullptr);
  auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH_FROM_ENVP | G_SPAWN_DO_NOT_REAP_CHILD);
  if (!g_spawn_async_with_pipes(nullptr, args.data(), envp.data(), flags, nullptr, nullptr, &pid,
                                nullptr, out, nullptr, nullptr)) {
    return false;
  }
  // Only a process that started is recorded for the destructor to stop.
  processes_.push_back(pid);
  return true;
}

bool PrivateFcitx5::startSessionBus() {
  GPid pid;
  int out = -1;
  // --print-address=1 writes the address to the stdout pipe, and --nofork keeps the daemon at the
  // spawned pid; its socket sits in root_, so it is deleted with the folder.
  if (!start({"dbus-daemon", "--session", "--nofork", "--print-address=1",
              "--address=unix:dir=" + root_.string()},
             pid, &out)) {
    // The comma expression sets error_ and then returns false.
    return error_ = "dbus-daemon did not start", false;
  }
  std::string address = firstLine(out);
  close(out);
  if (address.empty()) return error_ = "dbus-daemon gave no address", false;
  env_["DBUS_SESSION_BUS_ADDRESS"] = address;
  return true;
}

bool PrivateFcitx5::startFcitx5() {
  if (!start({"fcitx5", "--keep", "--disable=all", std::string("--enable=") + kAddons}, fcitx5_)) {
    return error_ = "fcitx5 did not start", false;
  }
  return true;
}

bool PrivateFcitx5::terminateFcitx5() {
  // Returns false without waiting when fcitx5 was never started, was already terminated (fcitx5_
  // is reset to 0 below), or cannot be signalled.
  if (fcitx5_ <= 0 || kill(fcitx5_, SIGTERM) != 0) return false;
  int status = -1;
  bool ended = runUntil([&] { return waitpid(fcitx5_, &status, WNOHANG) == fcitx5_; });
  // The reaped pid leaves processes_ so the destructor never signals it again.
  std::erase(processes_, fcitx5_);
  fcitx5_ = 0;
  // Only a normal exit with status 0 counts; a timeout leaves status at -1, and a death by signal
  // fails WIFEXITED.
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PrivateFcitx5::~PrivateFcitx5() {
  if (bus_) g_object_unref(bus_);
  // Reverse order stops fcitx5 before the dbus-daemon it was started after.
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) stop(*it);
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor; root_
  // stays empty when the folder was never made.
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

}  // namespace zelvan::test
