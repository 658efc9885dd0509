// The pad as a real process, keeping what the user taught it: the signals that end it save
// first, a file-size limit makes a save fail without ending it or touching the file, and two pads
// running at once keep each other's words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/helpers/child_process.h"
#include "tests/helpers/temp_dir.h"

namespace zelvan::pad {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

std::string contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits (30 seconds at most) until the condition holds.
bool waitFor(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Whether the process has read everything written to its standard input (a pipe).
bool inputConsumed(int pid) {
  int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NONBLOCK);
  int unread = -1;
  if (fd >= 0 && ioctl(fd, FIONREAD, &unread) != 0) unread = -1;
  if (fd >= 0) close(fd);
  return unread == 0;
}

class PadLearning : public ::testing::Test {
 protected:
  // A pad in script mode with its own data and settings folders (set by env, which overrides
  // the test's own), through a shell that first prints the process id, and with any other
  // program (a limit setter) put before it.
  std::unique_ptr<ChildProcess> start(std::vector<std::string> before = {}) const {
    std::vector<std::string> argv{"sh",
                                  "-c",
                                  "echo $$; exec \"$@\"",
                                  "sh",
                                  "env",
                                  "XDG_DATA_HOME=" + home / "data",
                                  "XDG_CONFIG_HOME=" + home / "config"};
    argv.insert(argv.end(), before.begin(), before.end());
    argv.push_back(ZELVAN_PAD);
    return std::make_unique<ChildProcess>(argv);
  }
  static int pidOf(ChildProcess &pad) { return std::stoi(pad.readLine().value_or("0")); }
  fs::path file() const { return fs::path(home / "data") / "zelvan" / "user.tsv"; }
  void seed(const std::string &entries) const {
    fs::create_directories(file().parent_path());
    std::ofstream(file()) << "# zelvan learned data v1\n" << entries;
  }

  test::TempDir home;
};

class EndingSignals : public PadLearning, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignals, SaveWhatWasLearnedAndEndTheRunCleanly) {
  auto pad = start();
  int pid = pidOf(*pad);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(pad->write("tieengs "));
  ASSERT_TRUE(waitFor([this] { return fs::exists(file()); }));  // the first save, at once
  fs::remove(file());
  ASSERT_TRUE(pad->write("vieetj laf "));  // counts "việt": the next save is 30 seconds away
  ASSERT_TRUE(waitFor([pid] { return inputConsumed(pid); }));
  ASSERT_EQ(kill(pid, GetParam()), 0);
  EXPECT_EQ(pad->exitStatus(), 0);
  EXPECT_NE(contents(file()).find("p\tviệt\t1\n"), std::string::npos) << contents(file());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

// Beyond the file-size limit the write fails instead of killing the pad; the save says so once,
// and the file on disk stays as it was.
TEST_F(PadLearning, AFileSizeLimitFailsTheSaveWithoutEndingThePad) {
  std::string entries;
  for (int i = 0; i < 2000; ++i) entries += "p\tword" + std::to_string(i) + "\t1\n";
  seed(entries);
  const std::string before = contents(file());
  auto pad = start({"prlimit", "--fsize=" + std::to_string(before.size() / 2)});
  ASSERT_TRUE(pad->write("tieengs vieetj laf "));
  pad->closeInput();
  pad->readRest();
  EXPECT_EQ(pad->exitStatus(), 0);
  EXPECT_EQ(contents(file()), before);
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  const std::string &log = pad->errorOutput();
  std::string failure = "zelvan: cannot save " + file().string() + ": File too large\n";
  EXPECT_NE(log.find(failure), std::string::npos) << log;
  EXPECT_EQ(log.find(failure), log.rfind(failure)) << "said once";
}

// Two pads that loaded the same file each save what they learned: neither drops the other's.
TEST_F(PadLearning, TwoPadsKeepEachOthersWords) {
  seed("p\tgốc\t1\n");
  auto first = start(), second = start();
  for (ChildProcess *pad : {first.get(), second.get()}) {
    ASSERT_GT(pidOf(*pad), 0);
    std::optional<std::string> line;
    while ((line = pad->readErrorLine()) && line->find("learned entries from") == line->npos) {
    }
    ASSERT_TRUE(line) << "loaded the file";
  }
  ASSERT_TRUE(first->write("tieengs vieetj "));
  ASSERT_TRUE(second->write("xin chaof "));
  for (ChildProcess *pad : {first.get(), second.get()}) {
    pad->closeInput();
    pad->readRest();
    EXPECT_EQ(pad->exitStatus(), 0);
  }
  const std::string saved = contents(file());
  for (const char *word : {"p\tgốc\t1\n", "p\ttiếng\t", "p\txin\t"}) {
    EXPECT_NE(saved.find(word), std::string::npos) << word << " in " << saved;
  }
}

}  // namespace
}  // namespace zelvan::pad
