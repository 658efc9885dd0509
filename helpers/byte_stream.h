// The byte streams a helper program talks through: its standard input and output (pipes from
// and to the process that started it), or memory for tests and fuzzing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvan {

// A stream of bytes; read() returns how many bytes it stored, 0 at the end or on an error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(void *buffer, std::size_t size) = 0;
};

// Where whole replies go: every write() hands over all of its bytes at once.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Reads a file descriptor. A read interrupted by a signal is retried, and a descriptor left
// non-blocking by the parent is waited on, so that 0 only ever means the end or a real error.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read(void *buffer, std::size_t size) override;

 private:
  int fd_;
};

// Writes to a file descriptor without any buffer of its own, so nothing is ever left unsent
// while the program waits for input. Short writes are continued, interrupted ones retried and a
// full non-blocking pipe waited on; after any other error (the reader has gone) the rest of the
// bytes are dropped.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// Reads bytes held in memory.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(void *buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// Collects everything written, in order.
class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string &bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zelvan
