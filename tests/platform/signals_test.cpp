#include "platform/signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "test_support.h"

namespace zelvan {
namespace {

// Each SIGTERM, SIGHUP and SIGINT becomes one event of the main loop, run there and not inside
// the signal handler.
TEST(TerminationSignal, EverySignalRunsTheHandlerOnTheMainLoop) {
  int handled = 0;
  TerminationSignal termination([&handled] { ++handled; });
  int expected = 0;
  for (int signal : {SIGTERM, SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(handled, expected++);
    EXPECT_TRUE(testing::runGlibUntil([&] { return handled == expected; })) << signal;
  }
}

}  // namespace
}  // namespace zelvan
