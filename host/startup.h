// What every frontend of the input method does when it starts, in this order: the settings
// defaults before anything reads a setting, the engine's word tables, then the signal
// dispositions, all before any session exists. Termination by SIGTERM becomes an ordinary event of
// the GLib main loop, so it never runs inside a signal handler nor at the same time as key
// handling.
#pragma once

#include <functional>

namespace zelvan {
namespace VupaStartup {

// Registers the settings defaults, loads the engine's word tables and ignores SIGPIPE, so that
// writing to a helper program that has ended fails with an error instead of ending the process.
void prepare();

// While it lives, SIGTERM is delivered as an event of the GLib default main context, which
// runs finish (std::exit(0) when none is given). Create it on the main loop's thread.
class Termination {
 public:
  explicit Termination(std::function<void()> finish = {});
  ~Termination();
  Termination(const Termination &) = delete;
  Termination &operator=(const Termination &) = delete;

 private:
  static int onSignal(void *self);
  std::function<void()> finish_;
  unsigned source_ = 0;
};

}  // namespace VupaStartup
}  // namespace zelvan
