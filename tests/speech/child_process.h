// A child process driven over pipes by the tests, with a deadline on every wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::speech::test {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kDeadline = 30s;

class ChildProcess {
 public:
  // Starts `argv[0]` (searched in PATH) with the test's environment plus `extraEnv` entries
  // ("NAME=value"); standard input, output and error are pipes.
  ChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  bool started() const { return pid_ > 0; }
  // Writes all of `bytes`; false when the child stopped reading (or the deadline passed).
  bool write(std::string_view bytes, std::chrono::milliseconds deadline = kDeadline);
  void closeInput();
  // The next line of standard output (or error) without its line feed; none at the end of the
  // stream or when the deadline passes.
  std::optional<std::string> readLine(std::chrono::milliseconds deadline = kDeadline);
  std::optional<std::string> readErrorLine(std::chrono::milliseconds deadline = kDeadline);
  // Everything left on standard output until it closes.
  std::string readRest(std::chrono::milliseconds deadline = kDeadline);
  // The exit status once the child has ended; none when it has not by the deadline or was killed.
  std::optional<int> exitStatus(std::chrono::milliseconds deadline = kDeadline);

 private:
  struct Stream {
    int fd = -1;
    std::string pending;
  };
  std::optional<std::string> readLineFrom(Stream &stream, std::chrono::milliseconds deadline);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int input_ = -1;
  Stream output_;
  Stream error_;
  std::optional<int> status_;
};

}  // namespace zelvan::speech::test
