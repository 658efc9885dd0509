// Work that runs in order, one task after another, on a thread of its own: the stand-in for a
// serial dispatch queue. Slow work (a save forced to disk) goes here so that the main loop's
// thread, which handles the keys, never waits for it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zelvan {

class SerialQueue {
 public:
  // The label names the thread (its last dot-separated part, as far as the system allows).
  explicit SerialQueue(const std::string &label);
  // Runs every task still queued, then ends the thread.
  ~SerialQueue();
  SerialQueue(const SerialQueue &) = delete;
  SerialQueue &operator=(const SerialQueue &) = delete;

  // Queues the task behind every task queued before it. Any thread.
  void async(std::function<void()> task);
  // Waits until every task queued before this call has run. Never from a task of this queue.
  void drain();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zelvan
