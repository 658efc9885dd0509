// A helper program (or any other program) run by a test as a child process, with pipes on its
// three standard streams. Every wait has a deadline: a child that does not answer in time makes
// the call throw instead of hanging the test.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"

namespace zelvan::test {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kDeadline = 30s;

class ChildProcess {
 public:
  // Starts `argv[0]` (searched in PATH) with the test's environment plus `extraEnv` entries
  // ("NAME=value"), collecting its standard error. A program that cannot be started counts as one
  // that ended with status 127.
  explicit ChildProcess(const std::vector<std::string> &argv,
                        const std::vector<std::string> &extraEnv = {})
      : child_(argv, extraEnv, zelvan::ChildProcess::Errors::Collect) {}

  bool started() const { return child_.started(); }
  // Writes all of `bytes` to the child's standard input; false when the child stopped reading.
  bool write(std::string_view bytes, std::chrono::milliseconds limit = kDeadline) {
    return check(child_.write(bytes, limit));
  }
  void closeInput() { child_.closeInput(); }

  // The next line of standard output (or error) without its line feed; a last line without one
  // counts. None at the end of the stream.
  std::optional<std::string> readLine(std::chrono::milliseconds limit = kDeadline) {
    return check(child_.readLine(limit));
  }
  std::optional<std::string> readErrorLine(std::chrono::milliseconds limit = kDeadline) {
    return check(child_.readErrorLine(limit));
  }
  // Everything written to standard output and not yet read, once the child has closed it.
  std::string readRest(std::chrono::milliseconds limit = kDeadline) {
    return *check(child_.readRest(limit));
  }
  // Waits for the child to end and close its output; its exit status (128 + the signal number
  // when a signal ended it).
  int exitStatus(std::chrono::milliseconds limit = kDeadline) {
    return *check(child_.exitStatus(limit));
  }
  const std::string &errorOutput() const { return child_.errorOutput(); }

 private:
  // Throws when the latest call ran out of time.
  template <typename T>
  T check(T result) const;

  zelvan::ChildProcess child_;
};

}  // namespace zelvan::test
