#include "mt_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// An environment variable's value; an empty one counts as unset.
std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  const passwd *user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : "/";
}

std::filesystem::path dataHome() {
  std::string xdg = environment("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  return homeFolder() / ".local" / "share";
}

}  // namespace

std::filesystem::path mtRoot() {
  std::string root = environment("ZELVAN_MT_DIR");
  return root.empty() ? dataHome() / "zelvan" / "mt" : std::filesystem::path(root);
}

std::filesystem::path mtManifestPath() {
  std::string manifest = environment("ZELVAN_MT_MANIFEST");
  return manifest.empty() ? std::filesystem::path(ZELVAN_RESOURCE_DIR) / "models.json"
                          : std::filesystem::path(manifest);
}
