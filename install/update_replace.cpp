/*
 * Swaps verified release files into an installation through a work folder inside the prefix.
 * Replacement::run calls stage for every file, then keepOld for every file, then put for every
 * file, so the installed files change only in the last pass; when a put fails, putBack undoes the
 * earlier ones. The work folder holds new/ and old/ subtrees and is removed when the Replacement
 * is destroyed, whatever the outcome.
 */
#include "update_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "file_digest.h"
#include "install_messages.h"
#include "platform/log.h"

namespace zelvan {
namespace fs = std::filesystem;
namespace {

std::error_code lastError() {
  return {errno, std::generic_category()};
}

class Replacement {
 public:
  Replacement(const fs::path &prefix, const fs::path &tree, const std::vector<ReleaseFile> &files,
              const ReplaceFault &fault)
      : prefix_(prefix),
        tree_(tree),
        files_(files),
        fault_(fault),
        work_(replaceWorkFolder(prefix)),
        existed_(files.size(), false) {}

  std::error_code run() {
    std::error_code error;
    // A work folder left behind is removed first, since mkdir fails on an existing one; mode 0700
    // keeps it to the owner.
    fs::remove_all(work_, error);
    if (::mkdir(work_.c_str(), 0700) != 0) return lastError();
    for (const ReleaseFile &file : files_)
      if ((error = stage(file))) return error;
    for (std::size_t i = 0; i < files_.size(); ++i)
      if ((error = keepOld(i))) return error;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if ((error = put(i))) {
        // put(i) failed, so file i is not in place; only files 0 to i-1 are undone.
        putBack(i);
        return error;
      }
    }
    return {};
  }

  ~Replacement() {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

 private:
  // Numbers every stage, keepOld and put call in order. With two files, stage is 0 and 1, keepOld
  // 2 and 3, and put 4 and 5, so a fault at 5 fails the second put and puts the first file back.
  std::error_code step() { return fault_ ? fault_(steps_++) : std::error_code(); }

  // The new file, copied into the installation's file system and checked again there.
  std::error_code stage(const ReleaseFile &file) {
    if (std::error_code error = step()) return error;
    const fs::path staged = work_ / "new" / file.path;
    std::error_code error;
    fs::create_directories(staged.parent_path(), error);
    if (!error) fs::copy_file(tree_ / file.path, staged, error);
    if (error) return error;
    const auto mode = fs::status(tree_ / file.path, error).permissions();
    // The staged file gets 0755 when the tree's copy has the owner's execute bit, else 0644.
    const bool program = (mode & fs::perms::owner_exec) != fs::perms::none;
    if (::chmod(staged.c_str(), program ? 0755 : 0644) != 0) return lastError();
    if (fileDigest(staged) != file.sha256) return std::make_error_code(std::errc::io_error);
    return {};
  }

  // A second link to the installed file, to put back; nothing when there is none.
  std::error_code keepOld(std::size_t i) {
    if (std::error_code error = step()) return error;
    const fs::path target = prefix_ / files_[i].path;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    // existed_ stays false, so putBack removes the new file instead of restoring an old one.
    if (!fs::exists(status)) return {};
    if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory);
    const fs::path kept = work_ / "old" / files_[i].path;
    fs::create_directories(kept.parent_path(), error);
    if (error) return error;
    // A hard link costs no copy; when the link is refused the file is copied, and a symbolic link
    // is copied as a link.
    if (::link(target.c_str(), kept.c_str()) != 0) {
      fs::copy(target, kept, fs::copy_options::copy_symlinks, error);
      if (error) return error;
    }
    existed_[i] = true;
    return {};
  }

  std::error_code put(std::size_t i) {
    if (std::error_code error = step()) return error;
    const fs::path target = prefix_ / files_[i].path;
    std::error_code error;
    // Records each missing folder above the target, nearest first, before creating them, so
    // putBack can remove them.
    for (fs::path folder = target.parent_path(); !fs::exists(folder, error);
         folder = folder.parent_path())
      made_.push_back(folder);
    fs::create_directories(target.parent_path(), error);
    // Both paths lie in the prefix's file system, so the rename replaces the target in one step.
    if (!error) fs::rename(work_ / "new" / files_[i].path, target, error);
    return error;
  }

  // Undoes the renames of the files before `failed`, last first, and the folders made for them.
  void putBack(std::size_t failed) {
    for (std::size_t i = failed; i-- > 0;) {
      const fs::path target = prefix_ / files_[i].path;
      std::error_code error;
      if (existed_[i]) {
        fs::rename(work_ / "old" / files_[i].path, target, error);
      } else {
        fs::remove(target, error);
      }
      if (error) logLine("update: could not put back " + target.string() + ": " + error.message());
    }
    // A folder is always longer than the folders above it: the longest go first.
    std::sort(made_.begin(), made_.end(), [](const fs::path &a, const fs::path &b) {
      return a.native().size() > b.native().size();
    });
    std::error_code ignored;
    for (const fs::path &folder : made_) fs::remove(folder, ignored);
  }

  const fs::path &prefix_;
  const fs::path &tree_;
  const std::vector<ReleaseFile> &files_;
  const ReplaceFault &fault_;
  fs::path work_;
  std::vector<bool> existed_;
  std::vector<fs::path> made_;
  std::size_t steps_ = 0;
};

}  // namespace

fs::path replaceWorkFolder(const fs::path &prefix) {
  return prefix / ".zelvan-update";
}

std::optional<std::string> replaceInstallation(const fs::path &prefix, const fs::path &tree,
                                               const std::vector<ReleaseFile> &files,
                                               const ReplaceFault &fault) {
  const std::error_code error = Replacement(prefix, tree, files, fault).run();
  if (!error) return std::nullopt;
  return "không thay được bản đang cài (" + InstallMessage::describe(error) + ")";
}

}  // namespace zelvan
