#include "platform/testing/manual_main_loop.h"

namespace zelvan {

void ManualMainLoop::post(Task task) {
  schedule(now(), std::move(task));
}

std::shared_ptr<WorkItem> ManualMainLoop::postAfter(Duration delay, Task task) {
  if (delay < Duration::zero()) delay = Duration::zero();
  return schedule(now() + delay, std::move(task));
}

MainLoop::TimePoint ManualMainLoop::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::shared_ptr<WorkItem> ManualMainLoop::schedule(TimePoint due, Task task) {
  auto item = std::make_shared<WorkItem>();
  std::lock_guard lock(mutex_);
  queue_.emplace(Key{due, sequence_++}, Entry{std::move(task), item});
  return item;
}

// Takes the earliest task due by the limit, moves the clock to its due time and runs it outside
// the lock, so that the task may post or cancel work.
// Answers -1 when nothing is due, 0 for a cancelled task and 1 for a task that ran.
int ManualMainLoop::runNextDueBy(TimePoint limit) {
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    auto first = queue_.begin();
    if (first == queue_.end() || first->first.first > limit) return -1;
    if (first->first.first > now_) now_ = first->first.first;
    entry = std::move(first->second);
    queue_.erase(first);
  }
  if (entry.item->cancelled()) return 0;
  entry.task();
  return 1;
}

std::size_t ManualMainLoop::runUntilIdle() {
  std::size_t ran = 0;
  for (int r; (r = runNextDueBy(now())) >= 0;) ran += static_cast<std::size_t>(r);
  return ran;
}

std::size_t ManualMainLoop::advance(Duration by) {
  TimePoint target = now() + by;
  std::size_t ran = 0;
  for (int r; (r = runNextDueBy(target)) >= 0;) ran += static_cast<std::size_t>(r);
  std::lock_guard lock(mutex_);
  if (now_ < target) now_ = target;
  return ran;
}

std::size_t ManualMainLoop::pending() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto &[key, entry] : queue_) count += entry.item->cancelled() ? 0 : 1;
  return count;
}

}  // namespace zelvan
