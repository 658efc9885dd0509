/*
 * Buffers the server-mode input from a ByteSource: FdSource reads a descriptor and retries
 * interrupted reads, and MemorySource hands out bytes held in memory. CommandReader keeps one 64
 * KiB buffer whose unread bytes are [begin_, end_). nextLine and readExact both take from that
 * buffer, so a payload read right after a command line starts with the bytes already buffered past
 * its line feed.
 */
#include "speech/command_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvan::speech {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

std::size_t FdSource::read(void *buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return std::size_t(n);
    // Any error other than EINTR reads as 0, just like the end of input.
    if (errno != EINTR) return 0;
  }
}

std::size_t MemorySource::read(void *buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

CommandReader::CommandReader(ByteSource &source) : source_(source), buffer_(kBufferBytes) {}

bool CommandReader::fill() {
  // Resets both indexes first, so a failed read leaves an empty buffer and not stale bytes.
  begin_ = end_ = 0;
  end_ = source_.read(buffer_.data(), buffer_.size());
  return end_ > 0;
}

std::optional<std::string> CommandReader::nextLine() {
  std::string line;
  bool any = false;
  for (;;) {
    // A last line without a line feed is returned once; the next call finds no input and returns
    // none.
    if (begin_ == end_ && !fill()) return any ? std::optional(line) : std::nullopt;
    any = true;
    const unsigned char *from = buffer_.data() + begin_;
    const auto *feed = static_cast<const unsigned char *>(std::memchr(from, '\n', end_ - begin_));
    const std::size_t take = feed ? std::size_t(feed - from) : end_ - begin_;
    // Bytes beyond kMaxLine are consumed but dropped: of a 200-byte line the first 127 are kept
    // and the other 73 are skipped up to the feed.
    const std::size_t room = kMaxLine - std::min(kMaxLine, line.size());
    line.append(reinterpret_cast<const char *>(from), std::min(take, room));
    begin_ += take;
    if (feed) {
      ++begin_;
      return line;
    }
  }
}

bool CommandReader::readExact(void *out, std::size_t size) {
  auto *to = static_cast<unsigned char *>(out);
  while (size > 0) {
    if (begin_ == end_) {
      // Large payloads go straight to their destination.
      if (size >= buffer_.size()) {
        std::size_t n = source_.read(to, size);
        if (n == 0) return false;
        to += n;
        size -= n;
        continue;
      }
      if (!fill()) return false;
    }
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(to, buffer_.data() + begin_, n);
    begin_ += n;
    to += n;
    size -= n;
  }
  return true;
}

}  // namespace zelvan::speech
