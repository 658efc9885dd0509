#include "host/startup.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <utility>

#include "host/engine.h"
#include "host/resources.h"
#include "host/settings.h"

namespace zelvan::VupaStartup {

void prepare() {
  VupaSettingsStore::registerDefaults();
  VupaEngine::loadData(resourceFolder());
  std::signal(SIGPIPE, SIG_IGN);
}

Termination::Termination(std::function<void()> finish) : finish_(std::move(finish)) {
  source_ = g_unix_signal_add(SIGTERM, &Termination::onSignal, this);
}

Termination::~Termination() {
  if (source_ != 0) g_source_remove(source_);
}

int Termination::onSignal(void *self) {
  auto *termination = static_cast<Termination *>(self);
  if (!termination->finish_) std::exit(0);
  termination->finish_();
  return G_SOURCE_CONTINUE;
}

}  // namespace zelvan::VupaStartup
