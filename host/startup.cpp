#include "host/startup.h"

#include <cstdlib>
#include <utility>

#include "host/engine.h"
#include "host/learn.h"
#include "platform/resources.h"
#include "host/settings.h"

namespace zelvan::VupaStartup {

void prepare() {
  VupaSettingsStore::registerDefaults();
  VupaEngine::loadData(resourceFolder());
  VupaLearn::load();
  ignoreBrokenPipes();
}

Termination::Termination(std::function<void()> finish)
    : finish_(std::move(finish)), signal_([this] { terminate(); }) {}

void Termination::terminate() {
  VupaLearn::saveNow();
  if (!finish_) std::exit(0);
  finish_();
}

}  // namespace zelvan::VupaStartup
