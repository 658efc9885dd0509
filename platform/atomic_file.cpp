/*
 * Replaces files in one step. The contents go to a hidden, uniquely named temporary beside the
 * target, which is flushed, given its mode and renamed over the target before the folder is
 * flushed. Any failure removes the temporary. moveAside renames a file away under a UTC time
 * stamp.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace zelvan {
namespace fs = std::filesystem;

namespace {

std::string failure(const std::string &what, const fs::path &path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t n = ::write(fd, contents.data(), contents.size());
    // An interrupted write is retried; a zero-byte write counts as failure, so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes the folder so that the rename itself survives a crash.
void syncFolder(const fs::path &folder) {
  // A folder that cannot be opened is skipped: the file is already replaced, and only the
  // durability of the rename is at stake.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes and flushes the temporary file; answers an error text or none.
std::optional<std::string> fillTemporary(int fd, const fs::path &temp, std::string_view contents,
                                         mode_t mode) {
  if (!writeAll(fd, contents)) return failure("cannot write", temp, errno);
  if (::fchmod(fd, mode) != 0) return failure("cannot set the mode of", temp, errno);
  if (::fsync(fd) != 0) return failure("cannot flush", temp, errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const fs::path &path, std::string_view contents,
                                               mode_t mode) {
  // For /d/f the pattern is /d/.f.XXXXXX, whose X's mkostemp replaces; keeping it in the same
  // folder keeps the rename within one filesystem.
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX"));
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return failure("cannot create a temporary file for", path, errno);
  fs::path temp(name.data());
  auto error = fillTemporary(fd, temp, contents, mode);
  // The descriptor is closed even after a failure, and a close error is reported only when nothing
  // failed before it.
  if (::close(fd) != 0 && !error) error = failure("cannot close", temp, errno);
  if (!error && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = failure("cannot replace", path, errno);
  }
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  syncFolder(path.parent_path());
  return std::nullopt;
}

std::optional<fs::path> moveAside(const fs::path &path, std::string_view label) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  fs::path base = path.string() + "." + std::string(label) + "-" + stamp;
  fs::path target = base;
  std::error_code error;
  // Tries the base name, then -2, -3 and so on up to -999; an exists() error counts as a free
  // name.
  for (int n = 2; fs::exists(target, error) && n < 1000; ++n) {
    target = base.string() + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
  return target;
}

}  // namespace zelvan
