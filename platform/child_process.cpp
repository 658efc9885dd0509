/*
 * Starts a program with pipes on its standard input and output, and on standard error when errors
 * are collected. The caller can then write to it, read lines or all output, wait for its exit or
 * stop it, each within a time limit. All waiting goes through pump, which polls the output pipes,
 * a pidfd that turns readable when the child ends and, while writing, the input pipe. Each
 * operation resets status_ and leaves there the reason it stopped.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

extern char **environ;

namespace zelvan {
namespace {

void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

struct Pipe {
  int read = -1, write = -1;
  bool ok = false;
  Pipe() {
    int fds[2];
    // O_CLOEXEC keeps every end out of the child except the copies that dup2 places on descriptors
    // 0, 1 and 2.
    ok = pipe2(fds, O_CLOEXEC) == 0;
    if (ok) {
      read = fds[0];
      write = fds[1];
    }
  }
};

std::string_view nameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// The child's environment: the extra entries, then every inherited one they do not replace.
std::vector<std::string> environmentWith(const std::vector<std::string> &extraEnv) {
  // Example: extra {"LANG=C"} with inherited LANG=en and HOME=/h gives LANG=C, HOME=/h.
  std::vector<std::string> env = extraEnv;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name = nameOf(*entry);
    const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(),
                                      [&](const auto &extra) { return nameOf(extra) == name; });
    if (!replaced) env.emplace_back(*entry);
  }
  return env;
}

std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> out;
  for (std::string &text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Appends what the descriptor holds to `into`; closes it at its end. False when nothing was
// there to read yet.
bool drain(int &fd, std::string &into) {
  char buffer[65536];
  // True after data, end of file or a hard error (which closes the descriptor); false only for
  // EINTR or EAGAIN, which are retried later.
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    closeFd(fd);
  } else {
    return false;
  }
  return true;
}

// Reads everything the descriptor holds now, without waiting for more, and closes it.
void drainAll(int &fd, std::string &into) {
  if (fd < 0) return;
  // Non-blocking, so a descendant still holding the write end gives EAGAIN instead of a hang; the
  // descriptor is closed either way.
  fcntl(fd, F_SETFL, O_NONBLOCK);
  while (fd >= 0 && drain(fd, into)) {
  }
  closeFd(fd);
}

pid_t spawn(std::vector<std::string> args, std::vector<std::string> env, const Pipe &in,
            const Pipe &out, const Pipe &err, ChildProcess::Errors errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  if (errors == ChildProcess::Errors::Collect) {
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  // posix_spawnp looks args[0] up in PATH and answers an error number rather than setting errno;
  // any failure gives -1.
  const int spawned = posix_spawnp(&pid, args.at(0).c_str(), &actions, nullptr,
                                   pointers(args).data(), pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const std::vector<std::string> &extraEnv, Errors errors) {
  std::signal(SIGPIPE, SIG_IGN);  // a write to a child that ended fails instead of ending us
  const Pipe in, out, err;
  if (in.ok && out.ok && err.ok && !argv.empty()) {
    pid_ = spawn(argv, environmentWith(extraEnv), in, out, err, errors);
  }
  // The child's ends are closed here, so the parent sees end of file once the child and any
  // descendants close theirs.
  for (int fd : {in.read, out.write, err.write}) {
    if (fd >= 0) ::close(fd);
  }
  input_ = in.write;
  output_.fd = out.read;
  error_.fd = errors == Errors::Collect ? err.read : -1;
  if (errors != Errors::Collect && err.read >= 0) ::close(err.read);
  // Non-blocking input lets write wait in pump under its limit instead of blocking.
  if (input_ >= 0) fcntl(input_, F_SETFL, O_NONBLOCK);
  // Without a pidfd the child's end could not be noticed, so the child is killed and reaped at
  // once.
  if (pid_ > 0) pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pid_ > 0 && pidfd_ < 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // With no child, the object reads as exited with code 127 and every pipe closed, so exitStatus
  // and terminate answer 127 at once.
  if (pid_ <= 0) {
    exited_ = true;
    waitStatus_ = W_EXITCODE(127, 0);
    for (int *fd : {&input_, &output_.fd, &error_.fd}) closeFd(*fd);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !exited_) {
    sendSignal(SIGKILL);
    reap(0);
  }
  for (int *fd : {&input_, &output_.fd, &error_.fd, &pidfd_}) closeFd(*fd);
}

bool ChildProcess::running() {
  if (!exited_) reap(WNOHANG);
  return !exited_;
}

bool ChildProcess::write(std::string_view bytes, std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  status_ = Status::Ok;
  // EAGAIN waits for room while pump keeps reading output, so a child blocked on its own output
  // can proceed; EINTR retries, and other failures mean Ended.
  while (!bytes.empty()) {
    const ssize_t n = input_ >= 0 ? ::write(input_, bytes.data(), bytes.size()) : -1;
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      if (!pump(deadline, POLLOUT)) return false;
    } else if (n == 0 || input_ < 0 || errno != EINTR) {
      status_ = Status::Ended;
      return false;
    }
  }
  return true;
}

void ChildProcess::closeInput() {
  closeFd(input_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit,
                                                  std::size_t maxLine) {
  return readLineFrom(output_, limit, maxLine);
}

std::optional<std::string> ChildProcess::readErrorLine(std::chrono::milliseconds limit) {
  return readLineFrom(error_, limit, kMaxLine);
}

std::optional<std::string> ChildProcess::readLineFrom(Stream &stream,
                                                      std::chrono::milliseconds limit,
                                                      std::size_t maxLine) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  status_ = Status::Ok;
  std::size_t end;
  // A buffer already longer than maxLine with no newline stops as TooLong instead of growing
  // further.
  while ((end = stream.pending.find('\n')) == std::string::npos && stream.fd >= 0) {
    if (stream.pending.size() > maxLine) {
      status_ = Status::TooLong;
      return std::nullopt;
    }
    if (!pump(deadline)) return std::nullopt;
  }
  // At end of stream the leftover bytes come back as a last line without a newline, still marked
  // Ended; nothing comes back when nothing is left.
  if (end == std::string::npos) {
    status_ = Status::Ended;
    if (stream.pending.empty()) return std::nullopt;
    end = stream.pending.size();
  }
  // Example: maxLine 4 with pending "hello\nx" finds end 5, so the result is TooLong and the line
  // stays buffered.
  if (end > maxLine) {
    status_ = Status::TooLong;
    return std::nullopt;
  }
  std::string line = stream.pending.substr(0, end);
  stream.pending.erase(0, std::min(end + 1, stream.pending.size()));
  return line;
}

std::optional<std::string> ChildProcess::readRest(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  status_ = Status::Ok;
  while (output_.fd >= 0) {
    if (!pump(deadline)) return std::nullopt;
  }
  return std::exchange(output_.pending, {});
}

std::optional<int> ChildProcess::exitStatus(std::chrono::milliseconds limit) {
  const Deadline deadline = std::chrono::steady_clock::now() + limit;
  status_ = Status::Ok;
  // Both pipes must also reach their end, so no output written before the exit is lost.
  while (!exited_ || output_.fd >= 0 || error_.fd >= 0) {
    if (!pump(deadline)) return std::nullopt;
  }
  return exitCode();
}

void ChildProcess::sendSignal(int signal) const {
  // The pidfd reaches this child only, never a later process that reused its number; without one,
  // nothing is sent.
  if (pidfd_ >= 0) syscall(SYS_pidfd_send_signal, pidfd_, signal, nullptr, 0);
}

int ChildProcess::terminate(std::chrono::milliseconds grace) {
  // Closing input first lets a child that reads to end of file finish on its own during the grace
  // period.
  closeInput();
  if (!exited_) {
    sendSignal(SIGTERM);
    const Deadline deadline = std::chrono::steady_clock::now() + grace;
    while (!exited_ && pump(deadline)) {
    }
    if (!exited_) {
      sendSignal(SIGKILL);
      reap(0);
    }
  }
  for (int *fd : {&output_.fd, &error_.fd}) closeFd(*fd);
  return exitCode();
}

int ChildProcess::exitCode() const {
  // Example: a child killed by signal 15 gives 143, while a normal exit gives its own code.
  return WIFEXITED(waitStatus_) ? WEXITSTATUS(waitStatus_) : 128 + WTERMSIG(waitStatus_);
}

void ChildProcess::reap(int options) {
  int result;
  do {
    result = waitpid(pid_, &waitStatus_, options);
  } while (result < 0 && errno == EINTR);
  if (result == pid_) exited_ = true;
}

// One round of waiting: collects whatever the child wrote, notices its end and, with
// `inputEvents`, returns as soon as its standard input can take more.
bool ChildProcess::pump(Deadline deadline, short inputEvents) {
  // Less than one whole millisecond left counts as timed out.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) {
    status_ = Status::TimedOut;
    return false;
  }
  // poll ignores negative descriptors, so closed streams, a reaped child and unwanted input drop
  // out.
  pollfd fds[4] = {{output_.fd, POLLIN, 0},
                   {error_.fd, POLLIN, 0},
                   {exited_ ? -1 : pidfd_, POLLIN, 0},
                   {inputEvents != 0 ? input_ : -1, inputEvents, 0}};
  // An interrupted poll counts as an empty round; the caller's deadline still bounds the loop.
  if (poll(fds, 4, static_cast<int>(left.count())) < 0 && errno != EINTR) {
    status_ = Status::Ended;
    return false;
  }
  if (fds[0].revents != 0) drain(output_.fd, output_.pending);
  if (fds[1].revents != 0) drain(error_.fd, error_.pending);
  if (fds[2].revents != 0) {
    reap(0);
    // What the child wrote before it ended is read now; a process it left behind that still
    // holds the pipes open must not keep the reader waiting.
    for (Stream *stream : {&output_, &error_}) drainAll(stream->fd, stream->pending);
  }
  return true;
}

}  // namespace zelvan
