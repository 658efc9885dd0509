/*
 * Registers the engine for the current user. The component template is filled with the
 * shell-quoted program path and an icon and written to the user's component folder. A session
 * environment file adds that folder to IBUS_COMPONENT_PATH, and the engine joins the preload list.
 * A running daemon is restarted only when it is connected, does not list the engine, and its own
 * component path, read from its process environment, includes that folder.
 */
#include "frontends/ibus/registration.h"

#include <gio/gio.h>
#include <ibus.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "frontends/ibus/component_template.h"
#include "frontends/ibus/engine.h"
#include "frontends/ibus/preload.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace zelvan {
namespace {

// Escapes &, < and > so the filled-in text stays element text: a&b gives a&amp;b.
std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement holding the placeholder is not
  // replaced again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string iconPath() {
  // Looked for one folder above the executable's; without it the themed icon name input-keyboard
  // is used.
  auto installed = executableDirectory().parent_path() / "share/zelvan/icons/zelvan.svg";
  std::error_code error;
  return std::filesystem::exists(installed, error) ? installed.string() : "input-keyboard";
}

bool writeFile(const std::filesystem::path &path, std::string_view contents) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  auto failure = error ? std::optional<std::string>(error.message())
                       : writeFileAtomically(path, contents, 0644);
  if (failure) logLine("installing the IBus component " + path.string() + " failed: " + *failure);
  return !failure;
}

// The folders a restarted ibus-daemon reads component descriptions from: a restart keeps the
// daemon's environment, so those of its IBUS_COMPONENT_PATH, or its system folder without one.
// None when the daemon's environment cannot be read.
std::optional<std::vector<std::filesystem::path>> daemonComponentFolders(IBusBus *bus) {
  GIOStream *stream = g_dbus_connection_get_stream(ibus_bus_get_connection(bus));
  // Only a socket connection can give the peer's credentials and so its process id.
  if (!G_IS_SOCKET_CONNECTION(stream)) return std::nullopt;
  GSocket *socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
  GCredentials *credentials = g_socket_get_credentials(socket, nullptr);
  if (!credentials) return std::nullopt;
  pid_t pid = g_credentials_get_unix_pid(credentials, nullptr);
  g_object_unref(credentials);
  if (pid <= 0) return std::nullopt;
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ");
  if (!in) return std::nullopt;
  std::string path = ZELVAN_IBUS_SYSTEM_COMPONENT_DIR;
  // The environ file holds NUL-separated entries; the last IBUS_COMPONENT_PATH wins, and without
  // one the system folder stands.
  for (std::string entry; std::getline(in, entry, '\0');) {
    if (entry.starts_with("IBUS_COMPONENT_PATH=")) path = entry.substr(entry.find('=') + 1);
  }
  std::vector<std::filesystem::path> folders;
  // Splits on ':' keeping empty parts, so "a::b" gives a, an empty path and b; the part with no
  // colon after it ends the loop.
  for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
    end = path.find(':', at);
    folders.emplace_back(path.substr(at, end - at));
  }
  return folders;
}

bool contains(const std::vector<std::filesystem::path> &folders,
              const std::filesystem::path &folder) {
  return std::any_of(folders.begin(), folders.end(), [&folder](const auto &f) {
    std::error_code error;
    // equivalent compares the files themselves, so a trailing slash or a symlink still matches; a
    // missing folder sets the error and counts as no match.
    return std::filesystem::equivalent(f, folder, error);
  });
}

bool daemonKnowsEngine(IBusBus *bus) {
  const gchar *names[] = {EngineName, nullptr};
  IBusEngineDesc **known = ibus_bus_get_engines_by_names(bus, names);
  // A null or empty result means the daemon has read no description with this engine name.
  bool knows = known && known[0];
  for (IBusEngineDesc **d = known; d && *d; ++d) g_object_unref(*d);
  g_free(known);
  return knows;
}

// A running ibus-daemon reads component descriptions only when it starts: it is restarted when
// it will then find the folder, which needs the session environment a new login brings otherwise.
void refreshRunningDaemon(const std::filesystem::path &folder) {
  ibus_init();
  IBusBus *bus = ibus_bus_new();
  bool listed = ibus_bus_is_connected(bus) && daemonKnowsEngine(bus);
  if (!listed && ibus_bus_is_connected(bus)) {
    auto folders = daemonComponentFolders(bus);
    if (folders && contains(*folders, folder)) {
      // With restart TRUE the daemon exits and starts again; success counts as listed, since the
      // new daemon reads the folder.
      listed = ibus_bus_exit(bus, TRUE);
      if (!listed) logLine("restarting ibus-daemon failed");
    }
  }
  if (!listed) {
    logLine("IBus lists zelvan after the next login, which makes it read " + folder.string() +
            ": log out and in again");
  }
  g_object_unref(bus);
}

}  // namespace

std::string componentDescription(std::string_view program, std::string_view icon) {
  std::string text(ComponentTemplate);
  replaceAll(text, "{program}", xmlEscaped(program));
  replaceAll(text, "{icon}", xmlEscaped(icon));
  return text;
}

std::string componentPathSetting(const std::filesystem::path &userFolder) {
  return std::string("IBUS_COMPONENT_PATH=") + ZELVAN_IBUS_SYSTEM_COMPONENT_DIR + ":" +
         userFolder.string() + "\n";
}

int registerWithIBus() {
  std::filesystem::path folder = applicationSupport() / "ibus" / "component";
  // Quoted so a path with spaces stays one word of the component's command line;
  // componentDescription then XML-escapes it.
  gchar *quoted = g_shell_quote((executableDirectory() / "zelvan").c_str());
  std::string program = quoted;
  g_free(quoted);
  if (!writeFile(folder / "zelvan.xml", componentDescription(program, iconPath()))) return 1;
  if (!writeFile(configHome() / "environment.d" / "60-zelvan-ibus.conf",
                 componentPathSetting(folder))) {
    return 1;
  }
  // From here failures are only logged: the result is already 0 once both files are written.
  addToPreloadList(EngineName);
  refreshRunningDaemon(folder);
  return 0;
}

}  // namespace zelvan
