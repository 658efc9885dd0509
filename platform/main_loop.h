// The main loop: the one thread on which the host core runs. Work can be posted to it from any
// thread, at once or after a delay; delayed work is a cancellable item.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace zelvan {

// A piece of delayed work. Cancelling it (from any thread) guarantees that it does not start
// afterwards; work that is already running is not interrupted.
class WorkItem {
 public:
  virtual ~WorkItem() = default;
  virtual void cancel() { cancelled_.store(true); }
  bool cancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};

class MainLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  using Duration = std::chrono::nanoseconds;
  using Task = std::function<void()>;

  virtual ~MainLoop() = default;

  // Runs the task on the main loop's thread, later, never inside this call. Any thread.
  virtual void post(Task task) = 0;
  // Runs the task once the delay has passed, unless the returned item is cancelled first.
  virtual std::shared_ptr<WorkItem> postAfter(Duration delay, Task task) = 0;
  // The loop's clock (monotonic; virtual in tests).
  virtual TimePoint now() const = 0;

  // The process-wide loop: the GLib one unless another was installed.
  static MainLoop &shared();
  // Installs a loop as the process-wide one (tests install a manual loop); null restores GLib.
  static void setShared(std::shared_ptr<MainLoop> loop);
};

}  // namespace zelvan
