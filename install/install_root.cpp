/*
 * Creates owner-only (0700) folders for the install root and its staging folder, moves staged
 * items into place and sizes installed trees. Failures become user messages through
 * InstallMessage, with errno captured by lastError right after the failing call.
 */
#include "install_root.h"

#include <sys/stat.h>

#include <cerrno>

#include "install_messages.h"
#include "platform/atomic_file.h"

namespace zelvan {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() {
  return {errno, std::generic_category()};
}

// mkdir -p with mode 0700 for every folder it makes.
std::error_code makeFolders(const fs::path &folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return {};
  // Parents are made first; the recursion stops at a path that is its own parent, such as "/".
  if (folder.has_parent_path() && folder.parent_path() != folder)
    if (std::error_code parent = makeFolders(folder.parent_path())) return parent;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
  return {};
}

std::optional<std::string> ownerOnlyFolder(const fs::path &folder) {
  std::error_code error = makeFolders(folder);
  // chmod also runs on folders that already existed, so a root made earlier with a wider mode is
  // narrowed to 0700.
  if (!error && ::chmod(folder.c_str(), 0700) != 0) error = lastError();
  if (!error && !fs::is_directory(folder, error))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) return InstallMessage::cannotCreate(error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> prepareRoot(const fs::path &root) {
  return ownerOnlyFolder(root);
}

fs::path stagingFolder(const fs::path &root) {
  return root / "staging";
}

std::optional<std::string> prepareStaging(const fs::path &root, bool empty) {
  std::error_code ignored;
  if (empty) fs::remove_all(stagingFolder(root), ignored);
  return ownerOnlyFolder(stagingFolder(root));
}

std::optional<std::string> placeItem(const fs::path &staged, const fs::path &target) {
  std::error_code error;
  fs::remove_all(target, error);
  // The result of rename overwrites any remove_all error, so only a failed move is reported.
  fs::rename(staged, target, error);
  if (error) return InstallMessage::cannotWrite(error);
  return std::nullopt;
}

std::optional<std::string> writeInstallMarker(const fs::path &file, std::string_view text) {
  if (!writeFileAtomically(file, text, 0600)) return std::nullopt;
  return InstallMessage::cannotWrite(lastError());
}

std::int64_t treeBytes(const fs::path &path) {
  std::error_code error;
  // symlink_status keeps a link at the top from being counted as the file it points to; inside the
  // tree, links are skipped and counting stops at the first iteration error.
  if (fs::is_regular_file(fs::symlink_status(path, error)))
    return std::int64_t(fs::file_size(path, error));
  std::int64_t bytes = 0;
  for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end;
       entry.increment(error))
    if (entry->is_regular_file(error) && !entry->is_symlink(error))
      bytes += std::int64_t(entry->file_size(error));
  return bytes;
}

}  // namespace zelvan
