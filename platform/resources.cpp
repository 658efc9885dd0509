/*
 * Builds the ordered list of folders that may hold resources, from two build-defined macros plus a
 * folder derived from the executable, whose absence stops compilation. The first candidate holding
 * a "data" folder becomes the resource folder.
 */
#include "platform/resources.h"

#include <system_error>

#include "platform/paths.h"

#ifndef ZELVAN_INSTALLED_RESOURCES
#error "ZELVAN_INSTALLED_RESOURCES must be defined by the build"
#endif
#ifndef ZELVAN_SOURCE_RESOURCES
#error "ZELVAN_SOURCE_RESOURCES must be defined by the build"
#endif

namespace zelvan {

std::vector<std::filesystem::path> resourceCandidates() {
  std::vector<std::filesystem::path> candidates;
  std::filesystem::path bin = executableDirectory();
  // For an executable in /opt/x/bin, this gives /opt/x/share/zelvan.
  if (!bin.empty()) candidates.push_back(bin.parent_path() / "share" / "zelvan");
  candidates.emplace_back(ZELVAN_INSTALLED_RESOURCES);
  candidates.emplace_back(ZELVAN_SOURCE_RESOURCES);
  return candidates;
}

std::optional<std::filesystem::path> resourceFolder(
    const std::vector<std::filesystem::path> &candidates) {
  for (const auto &folder : candidates) {
    // With an error_code, an unreadable candidate counts as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::is_directory(folder / "data", error)) return folder;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> resourceFile(const std::filesystem::path &name) {
  // The candidates are rebuilt and searched on every call; nothing is cached.
  auto folder = resourceFolder();
  if (!folder) return std::nullopt;
  // Only the folder is checked, so the named file may not exist.
  return *folder / name;
}

}  // namespace zelvan
