// The process signals the input method cares about: a broken pipe must not end it, and
// termination must become an ordinary main-loop event instead of running inside a signal handler.
#pragma once

#include <functional>

namespace zelvan {

// Writing to a pipe whose reader has ended (a helper program that quit) then fails with an error
// instead of ending the process.
void ignoreBrokenPipes();

// While it lives, every SIGTERM runs the handler as an event of the GLib default main context,
// never inside the signal handler nor at the same time as other main-loop work. Create it on the
// main loop's thread.
class TerminationSignal {
 public:
  explicit TerminationSignal(std::function<void()> handler);
  ~TerminationSignal();
  TerminationSignal(const TerminationSignal &) = delete;
  TerminationSignal &operator=(const TerminationSignal &) = delete;

 private:
  static int onSignal(void *self);
  std::function<void()> handler_;
  unsigned source_ = 0;
};

}  // namespace zelvan
