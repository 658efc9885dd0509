// A process-wide object made on first use unless one was installed. Installing happens at
// start-up or in tests; a reference obtained earlier is valid until the next install.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace zelvan {

template <class T>
class ProcessWide {
 public:
  explicit ProcessWide(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}

  T &get() {
    std::lock_guard lock(mutex_);
    if (!instance_) instance_ = make_();
    return *instance_;
  }

  // Installs the instance; null makes the next get() create the standard one again.
  void install(std::shared_ptr<T> instance) {
    std::lock_guard lock(mutex_);
    instance_ = std::move(instance);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> instance_;
  std::function<std::shared_ptr<T>()> make_;
};

}  // namespace zelvan
