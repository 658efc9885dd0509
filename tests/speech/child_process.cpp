/*
 * Runs a program for the tests with pipes as its standard streams. The constructor makes three
 * close-on-exec pipes and spawns the program with them as descriptors 0 to 2. The parent keeps the
 * other ends, plus a pidfd to wait on. Writes go to a non-blocking input pipe, and reads buffer
 * each output stream until a line feed; every wait is bounded by poll and a deadline. exitStatus
 * reaps the child once and caches the result, so the destructor kills and reaps only a child that
 * was never collected.
 */
#include "tests/speech/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace zelvan::speech::test {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for `events` on `fd` until `until`; false when the deadline passes first.
bool waitFor(int fd, short events, Clock::time_point until) {
  // The time left is recomputed on each pass, so a poll interrupted by a signal does not restart
  // the full wait.
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() < 0) return false;
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n > 0) return true;
    if (n == 0) return false;
    // Any poll error other than EINTR counts as a failed wait.
    if (errno != EINTR) return false;
  }
}

void closeFd(int &fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Builds the null-terminated array that posix_spawn needs; the pointers point into `texts`, which
// must outlive the array.
std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> out;
  for (auto &t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const std::vector<std::string> &extraEnv) {
  // With SIGPIPE ignored, writing to a child that closed its input fails with an error instead of
  // killing the test process.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // On a failed pipe, pid_ stays -1, so started() is false.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The dup2 into 0, 1 and 2 leaves those copies open across exec, while the close-on-exec
  // originals are closed.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = extraEnv;
  // The extraEnv entries come first and the inherited environment follows.
  for (char **e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  // The temporary pointer arrays live until the end of this full expression, which covers the
  // spawn.
  if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                   pointers(env).data()) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends. Otherwise the child would never see end of input after
  // closeInput, and reads here would never see end of stream.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  output_.fd = out[0];
  error_.fd = err[0];
  // Only the input is non-blocking: write waits for room with poll, and reads poll before every
  // read.
  fcntl(input_, F_SETFL, O_NONBLOCK);
  // The pidfd becomes readable when the child exits, which lets exitStatus wait with a deadline.
  if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
  closeInput();
  // A child whose status was never collected is killed and reaped so it does not linger.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  closeFd(output_.fd);
  closeFd(error_.fd);
  closeFd(pidfd_);
}

bool ChildProcess::write(std::string_view bytes, std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  while (!bytes.empty()) {
    // A pipe may take only part of the buffer, so each pass continues from where the last write
    // stopped.
    ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // A full pipe waits for room under the one overall deadline. Any error other than EAGAIN or
      // EINTR fails, such as EPIPE from a child that closed its end.
      if (!waitFor(input_, POLLOUT, until)) return false;
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

void ChildProcess::closeInput() {
  closeFd(input_);
}

std::optional<std::string> ChildProcess::readLineFrom(Stream &stream,
                                                      std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  for (;;) {
    // Lines already buffered are returned before reading again, so one read can serve several
    // calls.
    auto feed = stream.pending.find('\n');
    if (feed != std::string::npos) {
      std::string line = stream.pending.substr(0, feed);
      stream.pending.erase(0, feed + 1);
      return line;
    }
    if (stream.fd < 0 || !waitFor(stream.fd, POLLIN, until)) return std::nullopt;
    char buf[65536];
    ssize_t n = read(stream.fd, buf, sizeof buf);
    // End of stream or an error returns none and leaves an unterminated tail in pending.
    if (n <= 0) return std::nullopt;
    stream.pending.append(buf, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds deadline) {
  return readLineFrom(output_, deadline);
}

std::optional<std::string> ChildProcess::readErrorLine(std::chrono::milliseconds deadline) {
  return readLineFrom(error_, deadline);
}

std::string ChildProcess::readRest(std::chrono::milliseconds deadline) {
  std::string rest;
  while (auto line = readLine(deadline)) rest += *line + "\n";
  // A final line with no line feed is added as is.
  rest += output_.pending;
  output_.pending.clear();
  return rest;
}

std::optional<int> ChildProcess::exitStatus(std::chrono::milliseconds deadline) {
  if (!status_ && pid_ > 0 && waitFor(pidfd_, POLLIN, Clock::now() + deadline)) {
    int raw = 0;
    // WEXITSTATUS applies only to a normal exit. A child ended by a signal stores -1, which is
    // then reported as none.
    if (waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  if (status_ && *status_ < 0) return std::nullopt;
  return status_;
}

}  // namespace zelvan::speech::test
