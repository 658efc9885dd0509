/*
 * Runs queued closures one at a time, in posting order, on a worker thread. thread_ is the last
 * member, so the mutex, condition variable and queue already exist when run() starts. One
 * condition variable signals new work, stopping and each finished task, and drain waits on that
 * last signal.
 */
#include "platform/serial_queue.h"

#include <pthread.h>

#include <utility>

namespace zelvan {

SerialQueue::SerialQueue(const std::string &label) : thread_([this] { run(); }) {
  constexpr std::size_t kMaxThreadName = 15;
  // Without a dot, rfind gives npos, which wraps to 0, so the whole label is kept; "a.b.saver"
  // gives "saver".
  std::string name = label.substr(label.rfind('.') + 1).substr(0, kMaxThreadName);
  pthread_setname_np(thread_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SerialQueue::async(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  changed_.notify_all();
}

void SerialQueue::drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SerialQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, with nothing left to run
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // The lock is released while the task runs, so async can queue more work meanwhile.
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace zelvan
