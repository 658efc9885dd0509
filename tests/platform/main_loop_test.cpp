/*
 * Tests the two MainLoop implementations. ManualMainLoop runs posted work only when runUntilIdle
 * or advance is called and keeps its own clock that advance moves, while GlibMainLoop queues work
 * on the GLib default context, which runGlibUntil drives here. In both, postAfter hands back an
 * item whose cancel keeps the work from running.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/glib_main_loop.h"
#include "platform/testing/manual_main_loop.h"
#include "test_support.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;

TEST(ManualMainLoop, RunsPostedWorkInOrderOnlyWhenAsked) {
  ManualMainLoop loop;
  std::vector<int> ran;
  loop.post([&] {
    ran.push_back(1);
    loop.post([&] { ran.push_back(3); });  // posted while running: runs in the same drain
  });
  loop.post([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  // runUntilIdle answers how many items it ran: 3, counting the one posted during the drain.
  EXPECT_EQ(loop.runUntilIdle(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ManualMainLoop, DelayedWorkRunsAtItsTimeWithTheClockThere) {
  ManualMainLoop loop;
  const auto start = loop.now();
  std::vector<std::string> ran;
  loop.postAfter(300ms, [&] { ran.push_back("late"); });
  loop.postAfter(100ms, [&] {
    ran.push_back("early@" + std::to_string((loop.now() - start) / 1ms));
    loop.postAfter(100ms,
                   [&] { ran.push_back("chained@" + std::to_string((loop.now() - start) / 1ms)); });
  });
  // Only delayed work is queued and none of it is due, so nothing runs.
  EXPECT_EQ(loop.runUntilIdle(), 0u);
  // The 100 ms item runs with now() at 100 and the chained one, due at 200, with now() at 200, so
  // the clock stands at each item's due time and not at the end of the advance.
  loop.advance(250ms);
  EXPECT_EQ(ran, (std::vector<std::string>{"early@100", "chained@200"}));
  EXPECT_EQ(loop.now() - start, 250ms);
  // The 300 ms item is the only one left pending.
  EXPECT_EQ(loop.pending(), 1u);
  loop.advance(50ms);
  EXPECT_EQ(ran.back(), "late");
}

TEST(ManualMainLoop, CancelledWorkNeverRuns) {
  ManualMainLoop loop;
  bool ran = false;
  auto item = loop.postAfter(1s, [&] { ran = true; });
  // At 500 ms, before the 1 s item is due, it is cancelled; afterwards pending() is 0, so
  // cancelled work is dropped rather than kept.
  loop.postAfter(500ms, [&] { item->cancel(); });  // cancelled by earlier work
  loop.advance(2s);
  EXPECT_FALSE(ran);
  EXPECT_EQ(loop.pending(), 0u);
}

TEST(GlibMainLoop, PostRunsOnTheContextNeverInsideTheCall) {
  GlibMainLoop loop;
  bool ran = false;
  // Even on the context's own thread, post only queues the work.
  loop.post([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(testing::runGlibUntil([&] { return ran; }));
}

TEST(GlibMainLoop, DelayedWorkWaitsItsDelayAndCancelledWorkDoesNotRun) {
  GlibMainLoop loop;
  bool cancelledRan = false;
  MainLoop::TimePoint ranAt{};
  const auto start = loop.now();
  auto cancelled = loop.postAfter(20ms, [&] { cancelledRan = true; });
  loop.postAfter(40ms, [&] { ranAt = loop.now(); });
  cancelled->cancel();
  EXPECT_TRUE(testing::runGlibUntil([&] { return ranAt != MainLoop::TimePoint{}; }));
  // The delay is a minimum, so the work may run later than 40 ms but never sooner.
  EXPECT_GE(ranAt - start, 40ms);
  EXPECT_FALSE(cancelledRan);
}

TEST(GlibMainLoop, WorkPostedFromAnotherThreadRunsOnTheLoop) {
  GlibMainLoop loop;
  GThread *self = g_thread_self();
  GThread *ranOn = nullptr;
  // The thread is joined before the context runs, so the work waits on the context and then runs
  // on the test's thread.
  std::thread([&] { loop.post([&] { ranOn = g_thread_self(); }); }).join();
  EXPECT_TRUE(testing::runGlibUntil([&] { return ranOn != nullptr; }));
  EXPECT_EQ(ranOn, self);
}

}  // namespace
}  // namespace zelvan
