#include "tests/helpers/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>
#include <utility>

extern char **environ;

namespace zelvan::test {
namespace {

[[noreturn]] void fail(const std::string &what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
    read = fds[0];
    write = fds[1];
  }
};

std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> out;
  for (std::string &text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Appends what the descriptor holds to `into`; closes it at its end.
void drain(int &fd, std::string &into) {
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    closeFd(fd);
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const std::vector<std::string> &extraEnv) {
  std::signal(SIGPIPE, SIG_IGN);  // a write to a child that ended fails instead of ending us
  const Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = extraEnv;
  for (char **entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  const int spawned = posix_spawnp(&pid_, args.at(0).c_str(), &actions, nullptr,
                                   pointers(args).data(), pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  for (int fd : {in.read, out.write, err.write}) ::close(fd);
  input_ = in.write;
  output_.fd = out.read;
  error_.fd = err.read;
  fcntl(input_, F_SETFL, O_NONBLOCK);
  if (spawned != 0) {
    pid_ = -1;
    exited_ = true;
    status_ = W_EXITCODE(127, 0);
    return;
  }
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) fail("pidfd_open");
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int *fd : {&input_, &output_.fd, &error_.fd, &pidfd_}) closeFd(*fd);
}

bool ChildProcess::write(std::string_view bytes, std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pump(deadline, POLLOUT);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

void ChildProcess::closeInput() {
  closeFd(input_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit) {
  return readLineFrom(output_, limit);
}

std::optional<std::string> ChildProcess::readErrorLine(std::chrono::milliseconds limit) {
  return readLineFrom(error_, limit);
}

std::optional<std::string> ChildProcess::readLineFrom(Stream &stream,
                                                      std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  std::size_t end;
  while ((end = stream.pending.find('\n')) == std::string::npos && stream.fd >= 0) pump(deadline);
  if (end == std::string::npos) {
    if (stream.pending.empty()) return std::nullopt;
    end = stream.pending.size();
  }
  std::string line = stream.pending.substr(0, end);
  stream.pending.erase(0, std::min(end + 1, stream.pending.size()));
  return line;
}

std::string ChildProcess::readRest(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  while (output_.fd >= 0) pump(deadline);
  return std::exchange(output_.pending, {});
}

int ChildProcess::exitStatus(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  while (!exited_ || output_.fd >= 0 || error_.fd >= 0) pump(deadline);
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

// One round of waiting: collects whatever the child wrote, notices its end and, with
// `inputEvents`, returns as soon as its standard input can take more.
void ChildProcess::pump(Deadline deadline, short inputEvents) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) throw std::runtime_error("the child did not answer in time");
  pollfd fds[4] = {{output_.fd, POLLIN, 0},
                   {error_.fd, POLLIN, 0},
                   {exited_ ? -1 : pidfd_, POLLIN, 0},
                   {inputEvents != 0 ? input_ : -1, inputEvents, 0}};
  if (poll(fds, 4, static_cast<int>(left.count())) < 0 && errno != EINTR) fail("poll");
  if (fds[0].revents != 0) drain(output_.fd, output_.pending);
  if (fds[1].revents != 0) drain(error_.fd, error_.pending);
  if (fds[2].revents != 0 && waitpid(pid_, &status_, 0) == pid_) exited_ = true;
}

}  // namespace zelvan::test
