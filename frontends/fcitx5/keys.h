// Key events as Fcitx5 gives them (X keysyms and modifier states, as the client sent them) turned
// into the key events of a typing session.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/key_event.h"

namespace zelvan {

// The session's event for a key press; none for releases and for modifier keys alone, which the
// session never sees.
std::optional<VupaKeyEvent> keyEventFromFcitx(std::uint32_t keysym, std::uint32_t states,
                                              bool isRelease);

}  // namespace zelvan
