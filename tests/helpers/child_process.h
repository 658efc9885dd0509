// A helper program (or any other program) run by a test as a child process, with pipes on its
// three standard streams. Its output and error output are collected whenever the test waits, so
// neither side can block the other, and every wait has a deadline: a child that does not answer
// in time makes the call throw instead of hanging the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::test {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kDeadline = 30s;

class ChildProcess {
 public:
  // Starts `argv[0]` (searched in PATH) with the test's environment plus `extraEnv` entries
  // ("NAME=value"). A program that cannot be started counts as one that ended with status 127.
  explicit ChildProcess(const std::vector<std::string> &argv,
                        const std::vector<std::string> &extraEnv = {});
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  bool started() const { return pid_ > 0; }
  // Writes all of `bytes` to the child's standard input; false when the child stopped reading.
  bool write(std::string_view bytes, std::chrono::milliseconds limit = kDeadline);
  // Closes the child's standard input, so that it sees the end of its input.
  void closeInput();

  // The next line of standard output (or error) without its line feed; a last line without one
  // counts. None at the end of the stream.
  std::optional<std::string> readLine(std::chrono::milliseconds limit = kDeadline);
  std::optional<std::string> readErrorLine(std::chrono::milliseconds limit = kDeadline);
  // Everything written to standard output and not yet read, once the child has closed it.
  std::string readRest(std::chrono::milliseconds limit = kDeadline);
  // Waits for the child to end and close its output, and returns its exit status (128 + the
  // signal number when a signal ended it).
  int exitStatus(std::chrono::milliseconds limit = kDeadline);
  // What the child wrote to standard error so far and was not read as lines.
  const std::string &errorOutput() const { return error_.pending; }

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  struct Stream {
    int fd = -1;
    std::string pending;
  };

  void pump(Deadline deadline, short inputEvents = 0);
  std::optional<std::string> readLineFrom(Stream &stream, std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int input_ = -1;
  Stream output_;
  Stream error_;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace zelvan::test
