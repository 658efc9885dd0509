/*
 * Runs the start-up steps in order and turns termination signals into a main-loop call that saves
 * the learned data, then finishes.
 */
#include "host/startup.h"

#include <cstdlib>
#include <utility>

#include "host/ax_watch.h"
#include "host/engine.h"
#include "host/learn.h"
#include "host/session.h"
#include "host/settings.h"
#include "platform/resources.h"

namespace zelvan::VupaStartup {

void prepare() {
  VupaSettingsStore::registerDefaults();
  VupaEngine::loadData(resourceFolder());
  VupaLearn::load();
  ignoreWriteSignals();
  VupaAXWatch::shared().setSelectionHandler(
      [](VupaSession &session) { session.translation().scheduleAutoTranslate(); });
}

// finish_ is declared before signal_, so it is set before any signal can reach terminate.
Termination::Termination(std::function<void()> finish)
    : finish_(std::move(finish)), signal_([this] { terminate(); }) {}

void Termination::terminate() {
  VupaLearn::saveNow();
  // Saving comes first, so the learned data is written on either path.
  if (!finish_) std::exit(0);
  finish_();
}

}  // namespace zelvan::VupaStartup
