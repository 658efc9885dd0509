// A program run as a child process with pipes on its standard streams: the helper programs, and
// the system tools the installers run. Every wait has a time limit and reports how it ended
// instead of blocking; a child that ends closes its pipes, so a read waiting for it returns at
// once. Writes to a child that stopped reading fail (SIGPIPE is ignored by the constructor).
//
// One thread owns the object and makes every call, except `sendSignal`, which any thread may call
// while the object lives (a watchdog that ends a child stuck in a request).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan {

using namespace std::chrono_literals;

class ChildProcess {
 public:
  // Where the child's standard error goes.
  enum class Errors { Discard, Collect };
  // How the latest write, read or wait ended.
  enum class Status {
    Ok,
    Ended,     // the stream closed (the child ended or closed it) before the line was complete
    TimedOut,  // the time limit ran out first
    TooLong,   // a line grew past the limit without ending
  };
  static constexpr std::size_t kMaxLine = 64u << 20;

  // Starts `argv[0]` (a path, or a name searched in PATH) with this process's environment plus
  // `extraEnv` entries ("NAME=value", which override inherited ones of the same name). A program
  // that cannot be started counts as one that ended with status 127.
  explicit ChildProcess(const std::vector<std::string> &argv,
                        const std::vector<std::string> &extraEnv = {},
                        Errors errors = Errors::Discard);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  Status status() const { return status_; }
  // Whether the child still runs; never waits.
  bool running();

  // Writes all of `bytes` to the child's standard input; false when the child stopped reading or
  // the time ran out (status tells which).
  bool write(std::string_view bytes, std::chrono::milliseconds limit);
  // Closes the child's standard input, so that it sees the end of its input.
  void closeInput();

  // The next line of standard output (or collected error) without its line feed; a last line
  // without one counts. None at the end of the stream, when the time runs out or when the line
  // grows past `maxLine` bytes.
  std::optional<std::string> readLine(std::chrono::milliseconds limit,
                                      std::size_t maxLine = kMaxLine);
  std::optional<std::string> readErrorLine(std::chrono::milliseconds limit);
  // Everything written to standard output and not yet read, once the child has closed it; none
  // when the time runs out first.
  std::optional<std::string> readRest(std::chrono::milliseconds limit);
  // Waits for the child to end and close its output, and returns its exit status (128 + the
  // signal number when a signal ended it); none when the time runs out first.
  std::optional<int> exitStatus(std::chrono::milliseconds limit);
  // What the child wrote to standard error so far and was not read as lines.
  const std::string &errorOutput() const { return error_.pending; }

  // Sends a signal to the child unless it has already been waited for. Safe from any thread.
  void sendSignal(int signal) const;
  // Asks the child to end (SIGTERM), kills it when it has not ended after `grace`, and waits for
  // it. Returns its exit status as `exitStatus` does.
  int terminate(std::chrono::milliseconds grace);

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  struct Stream {
    int fd = -1;
    std::string pending;
  };

  // One round of waiting; false when the deadline has passed.
  bool pump(Deadline deadline, short inputEvents = 0);
  std::optional<std::string> readLineFrom(Stream &stream, std::chrono::milliseconds limit,
                                          std::size_t maxLine);
  void reap(int options);
  int exitCode() const;

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int input_ = -1;
  Stream output_;
  Stream error_;
  bool exited_ = false;
  int waitStatus_ = 0;
  Status status_ = Status::Ok;
};

}  // namespace zelvan
