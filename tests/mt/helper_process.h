// Runs a program as a child process with pipes on its three standard streams. Every read has a
// deadline: a child that does not answer in time makes the call throw instead of hanging.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::mt::test {

using namespace std::chrono_literals;

class HelperProcess {
 public:
  static constexpr std::chrono::milliseconds kDefaultLimit = 20s;

  // Starts `program` with `args` (without the program name). Throws when it cannot start.
  HelperProcess(const std::string &program, const std::vector<std::string> &args);
  ~HelperProcess();  // kills the child if it still runs
  HelperProcess(const HelperProcess &) = delete;
  HelperProcess &operator=(const HelperProcess &) = delete;

  // Writes all bytes to the child's standard input.
  void send(std::string_view bytes);
  // Closes the child's standard input, so that it sees end of input.
  void closeInput();

  // The next line of standard output without its line feed; nothing at end of output.
  std::optional<std::string> readLine(std::chrono::milliseconds limit = kDefaultLimit);
  // Everything written to standard output and not yet read, once the child has closed it.
  std::string readRest(std::chrono::milliseconds limit = kDefaultLimit);
  // Waits for the child to end, collecting its output, and returns its exit status
  // (128 + signal number when a signal ended it).
  int waitExit(std::chrono::milliseconds limit = kDefaultLimit);
  // What the child wrote to standard error so far.
  const std::string &errorOutput() const { return err_; }

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  void pump(Deadline deadline);
  void drain(int &fd, std::string &into);
  void closeFd(int &fd);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int in_ = -1, out_ = -1, errFd_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string pending_, err_;
};

}  // namespace zelvan::mt::test
