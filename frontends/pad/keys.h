// What a terminal key means to the pad: a key event for the input method, or one of the pad's
// own commands. Terminals cannot report every modifier: Control+Space (NUL) stands for the
// Control+Shift+Space switch, Escape followed at once by a key stands for Alt (Option).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/key_event.h"

namespace zelvan::pad {

enum class PadCommand { key, menu, quit, redraw, ignore };

struct PadInput {
  PadCommand command = PadCommand::ignore;
  VupaKeyEvent event;  // for PadCommand::key
};

// A character read from the terminal (or from a script), with the Alt prefix when the
// terminal sent one.
PadInput inputForCharacter(char32_t c, bool alt = false);
// A function key as curses reports it (KEY_LEFT, KEY_F(2), ...).
PadInput inputForKeyCode(int code);

}  // namespace zelvan::pad
