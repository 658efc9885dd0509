// What every frontend of the input method does when it starts, in this order: the settings
// defaults before anything reads a setting, the engine's word tables, the learned data, then
// the signal dispositions, all before any session exists. Termination by SIGTERM, SIGHUP or
// SIGINT becomes an ordinary event of the main loop, so it never runs inside a signal handler
// nor at the same time as key handling.
#pragma once

#include <functional>

#include "platform/signals.h"

namespace zelvan {
namespace VupaStartup {

// Registers the settings defaults, loads the engine's word tables and the learned data, and
// ignores SIGPIPE and SIGXFSZ, so that writing to a helper program that has ended, or beyond the
// file-size limit, fails with an error instead of ending the process.
void prepare();

// While it lives, SIGTERM, SIGHUP and SIGINT save the learned data and run finish (std::exit(0)
// when none is given), as an event of the main loop. Create it on the main loop's thread.
class Termination {
 public:
  explicit Termination(std::function<void()> finish = {});

 private:
  void terminate();
  std::function<void()> finish_;
  TerminationSignal signal_;
};

}  // namespace VupaStartup
}  // namespace zelvan
