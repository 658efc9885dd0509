#include "platform/signals.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace zelvan {

void ignoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

TerminationSignal::TerminationSignal(std::function<void()> handler) : handler_(std::move(handler)) {
  source_ = g_unix_signal_add(SIGTERM, &TerminationSignal::onSignal, this);
}

TerminationSignal::~TerminationSignal() {
  if (source_ != 0) g_source_remove(source_);
}

int TerminationSignal::onSignal(void *self) {
  static_cast<TerminationSignal *>(self)->handler_();
  return G_SOURCE_CONTINUE;
}

}  // namespace zelvan
