#include "platform/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zelvan {
namespace {

// Tasks queued from several threads run one at a time, each thread's in the order it queued
// them, off the queuing threads; drain waits for all of them.
TEST(SerialQueue, RunsTasksOneAtATimeInOrderOffTheCaller) {
  SerialQueue queue("test.serial");
  std::vector<int> order[2];
  std::atomic<int> running{0};
  bool overlapped = false, onCaller = false;
  auto queueTasks = [&](int k) {
    for (int i = 0; i < 200; ++i) {
      queue.async([&, k, i, caller = std::this_thread::get_id()] {
        overlapped = overlapped || running.fetch_add(1) != 0;
        onCaller = onCaller || std::this_thread::get_id() == caller;
        order[k].push_back(i);
        running.fetch_sub(1);
      });
    }
  };
  std::thread other(queueTasks, 1);
  queueTasks(0);
  other.join();
  queue.drain();
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(onCaller);
  for (const auto &tasks : order) {
    ASSERT_EQ(tasks.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(tasks[i], i);
  }
}

TEST(SerialQueue, EndsOnlyAfterEveryQueuedTaskRan) {
  int ran = 0;
  {
    SerialQueue queue("test.ending");
    for (int i = 0; i < 50; ++i) queue.async([&ran] { ++ran; });
  }
  EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace zelvan
