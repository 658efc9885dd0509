#include "platform/signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "test_support.h"

namespace zelvan {
namespace {

// Each SIGTERM becomes one event of the main loop, run there and not inside the signal handler.
TEST(TerminationSignal, EverySignalRunsTheHandlerOnTheMainLoop) {
  int handled = 0;
  TerminationSignal termination([&handled] { ++handled; });
  for (int expected = 1; expected <= 2; ++expected) {
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(handled, expected - 1);
    EXPECT_TRUE(testing::runGlibUntil([&] { return handled == expected; }));
  }
}

}  // namespace
}  // namespace zelvan
