/*
 * Ignores the write-failure signals, and turns termination signals into GLib main-context sources
 * that call one stored handler each time a signal arrives.
 */
#include "platform/signals.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace zelvan {

void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

TerminationSignal::TerminationSignal(std::function<void()> handler) : handler_(std::move(handler)) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int i = 0; i < 3; ++i) {
    sources_[i] = g_unix_signal_add(signals[i], &TerminationSignal::onSignal, this);
  }
}

TerminationSignal::~TerminationSignal() {
  for (unsigned source : sources_) {
    if (source != 0) g_source_remove(source);
  }
}

int TerminationSignal::onSignal(void *self) {
  static_cast<TerminationSignal *>(self)->handler_();
  // G_SOURCE_CONTINUE keeps the source installed, so later signals reach the handler too.
  return G_SOURCE_CONTINUE;
}

}  // namespace zelvan
