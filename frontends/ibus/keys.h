// IBus key events as a typing session sees them. Clients may send the hardware keycode 0, so the
// key code, the modifiers and the characters all come from the keyval and the modifier state.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/key_event.h"

namespace zelvan {

// The key-down event for the keyval, or none for events a session never receives: key releases
// and presses of modifier or lock keys alone (Shift, Control, Caps Lock, ...), which would
// otherwise commit a word half typed before its capital letter.
std::optional<VupaKeyEvent> keyEventFromIBus(std::uint32_t keyval, std::uint32_t state);

}  // namespace zelvan
