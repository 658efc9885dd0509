// The background side of an installer: its jobs run one after another on a thread of their own,
// can be cancelled, and report back to the main loop only while the installer lives.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_queue.h"

namespace zelvan {

class InstallWorker {
 public:
  explicit InstallWorker(const std::string &label);
  // Cancels the running job and waits for it; nothing it posts runs afterwards.
  ~InstallWorker();
  InstallWorker(const InstallWorker &) = delete;
  InstallWorker &operator=(const InstallWorker &) = delete;

  // Runs the job on the worker thread, after the jobs queued before it. The cancel flag is
  // cleared when the job starts.
  void run(std::function<void()> job);
  // Runs the task on the main loop, unless the worker has been destroyed by then. Any thread.
  void toMain(std::function<void()> task) const;
  // A progress sink for the worker thread: posts the value to `report` on the main loop when it
  // moved by a thousandth or more since the last post, so a fast download cannot flood the loop.
  std::function<void(double)> throttled(std::function<void(double)> report) const;

  void cancel() { cancelled_.store(true); }
  const std::atomic<bool> &cancelled() const { return cancelled_; }

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> stopping_{false};
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<SerialQueue> queue_;
};

}  // namespace zelvan
