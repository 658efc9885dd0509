/*
 * One 64 KiB buffer is shared by nextLine and readExact, with begin_ and end_ marking the unread
 * bytes. A payload read right after a line therefore starts with bytes already buffered with that
 * line. fill only runs once the buffer is used up, and it replaces the whole buffer.
 */
#include "helpers/line_reader.h"

#include <algorithm>
#include <cstring>

namespace zelvan {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

LineReader::LineReader(ByteSource &source) : source_(source), buffer_(kBufferBytes) {}

bool LineReader::fill() {
  begin_ = 0;
  end_ = source_.read(buffer_.data(), buffer_.size());
  return end_ > 0;
}

std::optional<std::string> LineReader::nextLine(std::size_t limit) {
  std::string line;
  bool any = false;
  for (;;) {
    // any is set only after some bytes arrive in this call, so input that ends right after a line
    // feed gives none, while an unterminated last line is returned.
    if (begin_ == end_ && !fill()) return any ? std::optional(line) : std::nullopt;
    any = true;
    const unsigned char *from = buffer_.data() + begin_;
    const auto *feed = static_cast<const unsigned char *>(std::memchr(from, '\n', end_ - begin_));
    const std::size_t take = feed ? static_cast<std::size_t>(feed - from) : end_ - begin_;
    // Once the line holds limit bytes, room is 0 but begin_ still moves past take, so the excess
    // is skipped rather than split into later lines.
    const std::size_t room = limit - std::min(limit, line.size());
    line.append(reinterpret_cast<const char *>(from), std::min(take, room));
    begin_ += take;
    if (feed) {
      ++begin_;
      return line;
    }
  }
}

bool LineReader::readExact(void *out, std::size_t size) {
  auto *to = static_cast<unsigned char *>(out);
  while (size > 0) {
    if (begin_ == end_) {
      // Large payloads go straight to their destination.
      if (size >= buffer_.size()) {
        const std::size_t n = source_.read(to, size);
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

}  // namespace zelvan
