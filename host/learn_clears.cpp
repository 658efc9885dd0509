/*
 * Implements the clear protocol shared between processes with two files beside the data file: an
 * exclusive flock on ".lock", held for a ClearLock's lifetime, and a ".cleared" mark that
 * clearMark reads and markClear rewrites atomically.
 */
#include "host/learn_clears.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace zelvan::VupaLearn {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxMark = 256;

fs::path beside(const fs::path &file, const char *suffix) {
  return fs::path(file.string() + suffix);
}

}  // namespace

ClearLock::ClearLock(const fs::path &file) {
  fd_ = ::open(beside(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // flock is retried only when a signal interrupts it; any other failure leaves the descriptor
  // open but unlocked.
  while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

ClearLock::~ClearLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string clearMark(const fs::path &file) {
  // The mark is read with a size limit; a missing or unreadable file gives an empty mark, the same
  // as no clear ever made.
  auto text = readRegularFile(beside(file, ".cleared"), kMaxMark);
  return text ? *text : std::string();
}

std::string markClear(const fs::path &file) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds since the epoch plus the process id keep the marks of two clears apart, even from
  // different processes.
  std::string mark = std::to_string(std::chrono::nanoseconds(now).count()) + " " +
                     std::to_string(::getpid()) + "\n";
  if (writeFileAtomically(beside(file, ".cleared"), mark, 0600)) return {};
  return mark;
}

}  // namespace zelvan::VupaLearn
