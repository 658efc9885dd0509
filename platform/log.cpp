/*
 * logLine prefixes each message and, under one mutex, either sends it to syslog and stderr or
 * appends it to a shared buffer while any LogCapture lives. Captures nest by a counter, so lines
 * go back to the outputs only after the last capture ends.
 */
#include "platform/log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace zelvan {
namespace {

struct Sink {
  std::mutex mutex;
  int captures = 0;
  std::vector<std::string> captured;
};

// A function-local static is built on first use, so logging works even before main starts.
Sink &sink() {
  static Sink instance;
  return instance;
}

void writeOut(const std::string &line) {
  // The "%s" format keeps any percent signs in the message from being read as format directives.
  syslog(LOG_USER | LOG_NOTICE, "%s", line.c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void logLine(std::string_view message) {
  std::string line = "zelvan: " + std::string(message);
  Sink &s = sink();
  std::lock_guard lock(s.mutex);
  if (s.captures > 0) {
    s.captured.push_back(std::move(line));
  } else {
    writeOut(line);
  }
}

LogCapture::LogCapture() {
  std::lock_guard lock(sink().mutex);
  // Only the outermost capture clears the buffer, so a nested capture still sees the lines
  // gathered before it began.
  if (sink().captures++ == 0) sink().captured.clear();
}

LogCapture::~LogCapture() {
  std::lock_guard lock(sink().mutex);
  --sink().captures;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(sink().mutex);
  return sink().captured;
}

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto &line : lines()) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zelvan
