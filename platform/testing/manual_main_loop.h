// A main loop for tests: nothing runs until the test says so, and time is a virtual clock that
// only the test moves. Tasks may be posted from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/main_loop.h"

namespace zelvan {

class ManualMainLoop final : public MainLoop {
 public:
  void post(Task task) override;
  std::shared_ptr<WorkItem> postAfter(Duration delay, Task task) override;
  TimePoint now() const override;

  // Runs every task that is due, including tasks they post, until none is due. Returns how
  // many tasks ran.
  std::size_t runUntilIdle();
  // Moves the clock forward by the given amount, running each task when its time comes (the
  // clock reads the task's due time while it runs), then runs what is due at the end.
  std::size_t advance(Duration by);
  // Number of tasks waiting, due or not, cancelled ones excluded.
  std::size_t pending() const;

 private:
  struct Entry {
    Task task;
    std::shared_ptr<WorkItem> item;
  };
  using Key = std::pair<TimePoint, std::uint64_t>;  // due time, then order of posting

  std::shared_ptr<WorkItem> schedule(TimePoint due, Task task);
  int runNextDueBy(TimePoint limit);

  mutable std::mutex mutex_;
  std::map<Key, Entry> queue_;
  TimePoint now_{};
  std::uint64_t sequence_ = 0;
};

}  // namespace zelvan
