/*
 * Resolves user folders from environment variables first, falling back to the home folder from
 * $HOME or the password database. xdgFolder carries the shared rule for both XDG folders, and an
 * empty result means the folder could not be found.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace zelvan {
namespace fs = std::filesystem;

std::optional<std::string> environment(const char *name) {
  const char *value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

fs::path homeDirectory() {
  if (auto home = environment("HOME")) return *home;
  // The buffer is a fixed 16 KiB. If getpwuid_r fails, for example because the entry does not fit,
  // the result is an empty path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

namespace {
fs::path xdgFolder(const char *variable, const char *fallbackUnderHome) {
  if (auto value = environment(variable)) {
    fs::path path(*value);
    // A relative value falls through to the fallback under home.
    if (path.is_absolute()) return path;
  }
  fs::path home = homeDirectory();
  // An unknown home yields an empty path rather than a relative ".config" that would resolve
  // against the working folder.
  return home.empty() ? fs::path() : home / fallbackUnderHome;
}
}  // namespace

fs::path configHome() {
  return xdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path applicationSupport() {
  return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path executableDirectory() {
  std::error_code error;
  // The error_code overload reports failure without throwing.
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe.parent_path();
}

}  // namespace zelvan
