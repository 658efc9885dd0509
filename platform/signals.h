// The process signals the input method cares about: a failed write must not end it, and the
// signals that ask it to end must become an ordinary main-loop event instead of running inside a
// signal handler.
#pragma once

#include <functional>

namespace zelvan {

// Writes that fail report an error instead of ending the process: a write to a pipe whose reader
// has ended (a helper program that quit) fails with EPIPE instead of SIGPIPE, and a write beyond
// the file-size limit fails with EFBIG instead of SIGXFSZ.
void ignoreWriteSignals();

// While it lives, every SIGTERM, SIGHUP (the terminal or session went away) and SIGINT runs the
// handler as an event of the GLib default main context, never inside the signal handler nor at
// the same time as other main-loop work. Create it on the main loop's thread.
class TerminationSignal {
 public:
  explicit TerminationSignal(std::function<void()> handler);
  ~TerminationSignal();
  TerminationSignal(const TerminationSignal &) = delete;
  TerminationSignal &operator=(const TerminationSignal &) = delete;

 private:
  static int onSignal(void *self);
  std::function<void()> handler_;
  unsigned sources_[3] = {};
};

}  // namespace zelvan
