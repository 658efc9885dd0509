/*
 * Starts a program with posix_spawn, with pipes on its standard input, output and error, and keeps
 * the parent's ends as in_, out_ and errFd_. pump polls both output pipes and a pidfd in one call,
 * appends output to pending_ and err_, and reaps the child into status_. readLine, readRest and
 * waitExit each turn their limit into one deadline and call pump until their condition holds, so
 * the limit covers the whole call, not each poll. A pipe is set to -1 once its output ends, and
 * the read loops test for that.
 */
#include "tests/mt/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

extern char **environ;

namespace zelvan::mt::test {
namespace {

[[noreturn]] void fail(const std::string &what) {
  throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    // O_CLOEXEC keeps the parent's ends out of the child; the dup2 file actions give the child
    // descriptors 0, 1 and 2 without that flag.
    if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
    read = fds[0];
    write = fds[1];
  }
};

}  // namespace

HelperProcess::HelperProcess(const std::string &program, const std::vector<std::string> &args) {
  std::signal(SIGPIPE, SIG_IGN);  // a write to a child that ended fails instead of ending us
  const Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  std::vector<std::string> owned{program};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends so that output reaches end of file once the child exits, and
  // so that closing in_ really ends the child's input.
  for (int fd : {in.read, out.write, err.write}) ::close(fd);
  in_ = in.write;
  out_ = out.read;
  errFd_ = err.read;
  if (spawned != 0) {
    // posix_spawn returns its error number instead of setting errno, so it is copied for fail.
    errno = spawned;
    fail("posix_spawn " + program);
  }
  // A pidfd becomes readable when the child ends, which lets pump wait for exit and output in the
  // same poll.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) fail("pidfd_open");
}

HelperProcess::~HelperProcess() {
  // exited_ means waitpid already reaped the child; otherwise it is killed and reaped here so no
  // zombie remains.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int *fd : {&in_, &out_, &errFd_, &pidfd_}) closeFd(*fd);
}

void HelperProcess::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(in_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // With SIGPIPE ignored, a write after the child closed its input fails with EPIPE and throws
    // here.
    if (n <= 0) fail("write to child");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void HelperProcess::closeInput() {
  closeFd(in_);
}

std::optional<std::string> HelperProcess::readLine(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  std::size_t end;
  while ((end = pending_.find('\n')) == std::string::npos && out_ >= 0) pump(deadline);
  if (end == std::string::npos) {
    // Output has ended with nothing buffered, so there are no more lines.
    if (pending_.empty()) return std::nullopt;
    end = pending_.size();
  }
  std::string line = pending_.substr(0, end);
  // Without a line feed at end of output, end equals the size, and min keeps the erase from going
  // one past it.
  pending_.erase(0, std::min(end + 1, pending_.size()));
  return line;
}

std::string HelperProcess::readRest(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  while (out_ >= 0) pump(deadline);
  return std::exchange(pending_, {});
}

int HelperProcess::waitExit(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  while (!exited_ || out_ >= 0 || errFd_ >= 0) pump(deadline);
  // Example: a child ended by SIGKILL (9) gives 137.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

// One round of waiting: reads whatever the child wrote and notices its end.
void HelperProcess::pump(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // The time left is truncated to whole milliseconds, so under 1 ms left already counts as expired
  // and poll never gets a zero timeout.
  if (left.count() <= 0) throw std::runtime_error("the child did not answer in time");
  // poll ignores negative descriptors, so closed pipes and an already reaped child are skipped.
  pollfd fds[3] = {{out_, POLLIN, 0}, {errFd_, POLLIN, 0}, {exited_ ? -1 : pidfd_, POLLIN, 0}};
  const int ready = poll(fds, 3, static_cast<int>(left.count()));
  if (ready < 0 && errno != EINTR) fail("poll");
  if (fds[0].revents) drain(out_, pending_);
  if (fds[1].revents) drain(errFd_, err_);
  if (fds[2].revents && waitpid(pid_, &status_, 0) == pid_) exited_ = true;
}

void HelperProcess::drain(int &fd, std::string &into) {
  char buffer[65536];
  // One read per pump round, at most 64 KiB; a larger burst is picked up by later rounds.
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    // End of file, or any error but EINTR, closes the descriptor and sets it to -1, which ends the
    // read loops.
    closeFd(fd);
  }
}

void HelperProcess::closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace zelvan::mt::test
