// Key scripts for host tests: plain characters are typed as they are, and names in braces stand
// for other keys: {delete} {return} {tab} {escape} {left} {right} {home} {click} {cmd+c}
// {ctrl+shift+space} {caps:X} (X typed with Caps Lock on) {fn} (a private-use function key).
// What the session lets through, the field applies as an application would.
#pragma once

#include <string_view>
#include <vector>

#include "host/controller.h"
#include "platform/key_event.h"
#include "platform/testing/scripted_text_field.h"

namespace zelvan {

std::vector<VupaKeyEvent> parseKeys(std::string_view script);

// Sends one event; applies it to the field when the session lets it through. Answers whether
// the session consumed it.
bool send(VupaInputController &controller, ScriptedTextField &field, const VupaKeyEvent &event);

// Sends every key of the script; answers whether the last one was consumed.
bool type(VupaInputController &controller, ScriptedTextField &field, std::string_view script);

}  // namespace zelvan
