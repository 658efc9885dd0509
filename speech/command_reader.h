// Buffered reading of the server-mode input: command lines and the raw sample payloads that
// follow "decode" lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::speech {

// A stream of bytes; read() returns how many bytes it stored, 0 at the end or on an error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(void *buffer, std::size_t size) = 0;
};

// Reads a file descriptor, retrying reads interrupted by signals.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read(void *buffer, std::size_t size) override;

 private:
  int fd_;
};

// Reads bytes held in memory (for tests and fuzzing of the command loop).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(void *buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

class CommandReader {
 public:
  // Commands are at most this many bytes; the rest of a longer line is skipped, so that one line
  // never turns into several commands.
  static constexpr std::size_t kMaxLine = 127;

  explicit CommandReader(ByteSource &source);

  // The next line without its line feed (a last line may lack one); none at the end of input.
  std::optional<std::string> nextLine();
  // Fills `size` bytes at `out`; false when the input ends first.
  bool readExact(void *out, std::size_t size);

 private:
  bool fill();  // reads more input into the buffer; false at the end

  ByteSource &source_;
  std::vector<unsigned char> buffer_;
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // one past the last buffered byte
};

}  // namespace zelvan::speech
