#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace zelvan {
namespace {

using Kind = FileProblem::Kind;

// No file at the path: none of that name, or a part of the path that is no folder.
FileProblem systemProblem(int error) {
  bool missing = error == ENOENT || error == ENOTDIR;
  return {missing ? Kind::missing : Kind::unreadable, std::strerror(error)};
}

FileProblem tooLarge(std::uint64_t maxBytes) {
  return {Kind::tooLarge, "larger than " + std::to_string(maxBytes) + " bytes"};
}

std::optional<FileProblem> problemOf(const struct stat &status, std::uint64_t maxBytes) {
  if (!S_ISREG(status.st_mode)) return FileProblem{Kind::notRegular, "not a regular file"};
  if (std::uint64_t(status.st_size) > maxBytes) return tooLarge(maxBytes);
  return std::nullopt;
}

// Reads to the end; a file that grew past the limit since its size was checked is refused too.
std::optional<std::string> readToEnd(int fd, std::uint64_t size, std::uint64_t maxBytes,
                                     FileProblem &problem) {
  try {
    std::string contents;
    contents.reserve(size);
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = systemProblem(errno);
      if (n <= 0) return n == 0 ? std::optional(std::move(contents)) : std::nullopt;
      if (contents.size() + std::size_t(n) > maxBytes) {
        problem = tooLarge(maxBytes);
        return std::nullopt;
      }
      contents.append(buffer, std::size_t(n));
    }
  } catch (const std::bad_alloc &) {
    problem = {Kind::unreadable, "out of memory"};
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path &path,
                                           std::uint64_t maxBytes, FileProblem *problem) {
  FileProblem ignored;
  FileProblem &why = problem ? *problem : ignored;
  // Without O_NONBLOCK, opening a FIFO waits for a writer; a regular file ignores the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = systemProblem(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::string> contents;
  if (::fstat(fd, &status) != 0) {
    why = systemProblem(errno);
  } else if (auto bad = problemOf(status, maxBytes)) {
    why = *bad;
  } else {
    contents = readToEnd(fd, std::uint64_t(status.st_size), maxBytes, why);
  }
  ::close(fd);
  return contents;
}

std::optional<FileProblem> checkRegularFile(const std::filesystem::path &path,
                                            std::uint64_t maxBytes) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return systemProblem(errno);
  return problemOf(status, maxBytes);
}

}  // namespace zelvan
