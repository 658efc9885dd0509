// The descriptor streams over real pipes in the states a child process meets: a non-blocking end
// inherited from the parent, a pipe fuller than its buffer, a signal during a read, a reader gone.
#include "helpers/byte_stream.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace zelvan {
namespace {

using namespace std::chrono_literals;

class Pipe {
 public:
  Pipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2 failed";
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  int read() const { return fds_[0]; }
  int write() const { return fds_[1]; }
  void closeRead() { closeEnd(fds_[0]); }
  void closeWrite() { closeEnd(fds_[1]); }

 private:
  static void closeEnd(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::string readAll(int fd) {
  FdSource source(fd);
  std::string all;
  char buffer[4096];
  while (const std::size_t n = source.read(buffer, sizeof buffer)) all.append(buffer, n);
  return all;
}

TEST(FdSink, WritesEverythingThroughAFullNonBlockingPipe) {
  Pipe pipe;
  setNonBlocking(pipe.write());
  std::string reply(1 << 20, '\0');  // many times a pipe's buffer
  for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] { received = readAll(pipe.read()); });
  FdSink(pipe.write()).write(reply);
  pipe.closeWrite();
  reader.join();
  EXPECT_EQ(received, reply);
}

TEST(FdSink, GivesUpWhenTheReaderHasGone) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  Pipe pipe;
  pipe.closeRead();
  FdSink(pipe.write()).write("{\"ok\":true}\n");  // returns instead of failing or hanging
  std::signal(SIGPIPE, previous);
}

TEST(FdSource, WaitsOnANonBlockingPipeUntilDataOrTheEnd) {
  Pipe pipe;
  setNonBlocking(pipe.read());
  std::thread writer([&] {
    std::this_thread::sleep_for(50ms);
    FdSink(pipe.write()).write("ping\n");
    pipe.closeWrite();
  });
  EXPECT_EQ(readAll(pipe.read()), "ping\n");
  writer.join();
}

void onSignal(int) {}

TEST(FdSource, ASignalDuringAReadIsNotTheEnd) {
  struct sigaction action {};
  action.sa_handler = onSignal;  // no SA_RESTART: the blocked read fails with EINTR
  struct sigaction previous {};
  sigaction(SIGUSR1, &action, &previous);
  Pipe pipe;
  std::string received;
  std::thread reader([&] { received = readAll(pipe.read()); });
  std::this_thread::sleep_for(50ms);
  pthread_kill(reader.native_handle(), SIGUSR1);
  std::this_thread::sleep_for(50ms);
  FdSink(pipe.write()).write("quit\n");
  pipe.closeWrite();
  reader.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(received, "quit\n");
}

}  // namespace
}  // namespace zelvan
