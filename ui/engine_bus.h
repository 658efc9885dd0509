// Calls on the running zelvan's control interface on the session bus.
#pragma once

#include <optional>
#include <string>

namespace zelvan::ui {

// Whether a zelvan serves the control interface on the session bus.
bool engineRunning();
// Calls a method that answers with one number and waits (a few seconds at most) for it; none
// when zelvan does not answer.
std::optional<int> callEngine(const char *method);
// Tells the running zelvan that a language is about to be removed, so that it stops its
// translation helper, which may hold the language's models open. Not waited for.
void tellEngineTranslationChanging();

}  // namespace zelvan::ui
