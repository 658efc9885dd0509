// Diagnostic lines: every line begins with "zelvan: " and goes to the system log and to standard
// error, or to a capture while one is active (tests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvan {

// Writes "zelvan: " + message. The message is data, never a format string. Any thread.
void logLine(std::string_view message);

// While an instance lives, lines are collected here instead of being written out.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // The captured lines, each with its "zelvan: " prefix.
  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;
};

}  // namespace zelvan
