// Buffered reading of a line protocol: lines ended by a line feed, and raw payloads that follow
// a line.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "helpers/byte_stream.h"

namespace zelvan {

class LineReader {
 public:
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  explicit LineReader(ByteSource &source);

  // The next line without its line feed; a last line that ends at the end of input without one
  // still counts. None at the end of input. Only the first `limit` bytes of a line are kept: the
  // rest is skipped, so that a long line never turns into several.
  std::optional<std::string> nextLine(std::size_t limit = kNoLimit);
  // Fills `size` bytes at `out` with what follows; false when the input ends first.
  bool readExact(void *out, std::size_t size);

 private:
  bool fill();  // reads more input into the buffer; false at the end

  ByteSource &source_;
  std::vector<unsigned char> buffer_;
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // one past the last buffered byte
};

}  // namespace zelvan
