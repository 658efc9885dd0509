/*
 * Runs an installer's jobs on a SerialQueue and posts results to the main loop, guarded by a weak
 * pointer to alive_, which the destructor drops first.
 */
#include "install_worker.h"

#include <cmath>

#include "platform/main_loop.h"

namespace zelvan {

InstallWorker::InstallWorker(const std::string &label)
    : queue_(std::make_unique<SerialQueue>(label)) {}

InstallWorker::~InstallWorker() {
  alive_.reset();
  stopping_.store(true);
  cancel();
  queue_.reset();
}

void InstallWorker::run(std::function<void()> job) {
  queue_->async([this, job = std::move(job)] {
    if (stopping_.load()) return;  // queued behind the job that was running at destruction
    cancelled_.store(false);
    job();
  });
}

void InstallWorker::toMain(std::function<void()> task) const {
  MainLoop::shared().post([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
    if (alive.lock()) task();
  });
}

std::function<void(double)> InstallWorker::throttled(std::function<void(double)> report) const {
  return [this, report = std::move(report), last = -1.0](double value) mutable {
    // Small moves are dropped except at 1: after 0.5, a value of 0.5005 is skipped, but a final
    // 1.0 is posted unless it was already the last value.
    if (value == last || (std::abs(value - last) < 1e-3 && value < 1)) return;
    last = value;
    toMain([report, value] { report(value); });
  };
}

}  // namespace zelvan
