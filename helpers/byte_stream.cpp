/*
 * Implements the descriptor and memory streams. FdSource and FdSink loop over the system calls and
 * pass each failure to shouldRetry, which retries an interrupted call and waits on a non-blocking
 * descriptor until it is ready. Any other failure ends a read with 0 or drops the rest of a write.
 * MemorySource hands out its view from the front and shrinks it as it goes.
 */
#include "helpers/byte_stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvan {
namespace {

// After a failed read or write: whether to try again, waiting first when the descriptor is
// non-blocking and not ready.
bool shouldRetry(int fd, short events) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd ready{fd, events, 0};
  // A timeout of -1 blocks until the descriptor is ready; an interrupted poll is repeated, and any
  // other poll error gives up.
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

std::size_t FdSource::read(void *buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (!shouldRetry(fd_, POLLIN)) return 0;
  }
}

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0 || !shouldRetry(fd_, POLLOUT)) {
      return;
    }
  }
}

std::size_t MemorySource::read(void *buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  if (n == 0) return 0;
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

}  // namespace zelvan
