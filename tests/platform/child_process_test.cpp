/*
 * Tests the `ChildProcess` wrapper by running short /bin/sh scripts. They cover line reads with a
 * per-call time limit and length cap, the status that records how the last operation ended,
 * signals sent from another thread, terminate's escalation from a request to end to a kill, writes
 * after the child ended, environment overrides, error-output handling and a program that cannot
 * start. When a signal ends a child, its exit status is checked as 128 plus the signal number.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace zelvan {
namespace {

using Status = ChildProcess::Status;

// Runs the script under /bin/sh with optional environment entries. Error output is discarded
// unless a test asks to collect it.
ChildProcess shell(const std::string &script, const std::vector<std::string> &env = {},
                   ChildProcess::Errors errors = ChildProcess::Errors::Discard) {
  return ChildProcess({"/bin/sh", "-c", script}, env, errors);
}

TEST(ChildProcess, ReadsLinesAndReportsHowEachReadEnded) {
  ChildProcess child = shell("read x; echo \"got $x\"; printf 'partial'");
  ASSERT_TRUE(child.write("hello\n", 5s));
  EXPECT_EQ(child.readLine(5s), "got hello");
  EXPECT_EQ(child.status(), Status::Ok);
  // The status becomes Ended only after a last line that has no line feed.
  EXPECT_EQ(child.readLine(5s), "partial");  // a last line without a line feed counts
  EXPECT_EQ(child.status(), Status::Ended);
  EXPECT_EQ(child.readLine(5s), std::nullopt);
  EXPECT_EQ(child.exitStatus(5s), 0);
  EXPECT_FALSE(child.running());
}

TEST(ChildProcess, TimeLimitsAndOverlongLinesEndAReadWithoutEndingTheChild) {
  ChildProcess silent = shell("sleep 30");
  // After the 50 ms limit the read returns nothing and reports TimedOut, but the child keeps
  // running.
  EXPECT_EQ(silent.readLine(50ms), std::nullopt);
  EXPECT_EQ(silent.status(), Status::TimedOut);
  EXPECT_TRUE(silent.running());

  ChildProcess chatty = shell("head -c 5000 /dev/zero; sleep 30");
  // 5000 zero bytes with no line feed pass the 1000-byte cap, so the read ends with TooLong while
  // the child keeps sleeping.
  EXPECT_EQ(chatty.readLine(5s, 1000), std::nullopt);
  EXPECT_EQ(chatty.status(), Status::TooLong);
}

TEST(ChildProcess, ASignalFromAnotherThreadEndsAReadAtOnce) {
  ChildProcess child = shell("sleep 30");
  std::thread watchdog([&] {
    std::this_thread::sleep_for(50ms);
    child.sendSignal(SIGKILL);
  });
  // The limit is 20 seconds, but the kill from the other thread ends the read long before that.
  EXPECT_EQ(child.readLine(20s), std::nullopt);
  watchdog.join();
  EXPECT_EQ(child.status(), Status::Ended);
  EXPECT_EQ(child.exitStatus(5s), 128 + SIGKILL);
}

TEST(ChildProcess, TerminateKillsAChildThatIgnoresTheRequestToEnd) {
  ChildProcess polite = shell("sleep 30");
  EXPECT_EQ(polite.terminate(5s), 128 + SIGTERM);
  ChildProcess stubborn = shell("trap '' TERM; echo ready; while :; do sleep 1; done");
  // Waiting for "ready" makes sure the trap is in place before terminate sends its signal.
  ASSERT_EQ(stubborn.readLine(5s), "ready");
  EXPECT_EQ(stubborn.terminate(100ms), 128 + SIGKILL);
  EXPECT_FALSE(stubborn.running());
}

TEST(ChildProcess, WritesToAChildThatEndedFailInsteadOfEndingTheCaller) {
  ChildProcess child = shell("exit 3");
  EXPECT_EQ(child.exitStatus(5s), 3);
  // A 1 MiB write to a child that has ended must return false while the test process keeps
  // running.
  EXPECT_FALSE(child.write(std::string(1 << 20, 'x'), 5s));
  EXPECT_EQ(child.status(), Status::Ended);
}

TEST(ChildProcess, EnvironmentEntriesReplaceInheritedOnesAndErrorsGoWhereAsked) {
  setenv("ZELVAN_CHILD_TEST", "inherited", 1);
  ChildProcess child = shell("echo \"$ZELVAN_CHILD_TEST\"; echo oops >&2",
                             {"ZELVAN_CHILD_TEST=given"}, ChildProcess::Errors::Collect);
  EXPECT_EQ(child.readLine(5s), "given");
  EXPECT_EQ(child.readErrorLine(5s), "oops");
  // With the default Discard setting, the child's error output cannot be read back.
  ChildProcess quiet = shell("echo oops >&2; echo done");
  EXPECT_EQ(quiet.readLine(5s), "done");
  EXPECT_EQ(quiet.readErrorLine(5s), std::nullopt);
  unsetenv("ZELVAN_CHILD_TEST");
}

TEST(ChildProcess, AProgramThatCannotStartEndsWith127) {
  ChildProcess missing({"/nonexistent/zelvan-helper"});
  EXPECT_FALSE(missing.started());
  EXPECT_EQ(missing.exitStatus(1s), 127);
  EXPECT_FALSE(missing.write("x", 1s));
  EXPECT_EQ(missing.readLine(1s), std::nullopt);
}

}  // namespace
}  // namespace zelvan
