// Types sentences through the engine, each into a fresh engine with empty learned tables, spread
// over worker processes: the learned tables change at commit when learning is on, and the word
// tables are process-wide, so workers never share them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvan::quality {

struct TypingJob {
  int method;                     // VUPA_TELEX or VUPA_VNI
  std::vector<std::string> keys;  // one line of keys per sentence
  std::vector<uint32_t> options;  // option bits per sentence
};

// The committed text of every line, in order; an error message when a worker failed.
std::optional<std::string> type_all(const TypingJob &job, int workers,
                                    std::vector<std::string> &out);

}  // namespace zelvan::quality
