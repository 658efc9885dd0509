// Translation of X keysyms, modifier states and GTK accelerator texts (as IBus and the GNOME
// desktop give them) into the platform-neutral key codes and modifier flags of VupaKeyEvent.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvan {

// The key code of the key that produces the keysym on a US layout (shifted symbols included),
// or none for keys without a code.
std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t keysym);
// The same for the keysym's X name ("Return", "Page_Up", "a", "space"), as accelerators write it.
std::optional<std::uint16_t> keyCodeForKeysymName(std::string_view name);

// Whether the keysym is a modifier or lock key alone (Shift_L to Hyper_R, the ISO lock and level
// keys, Mode_switch, Num_Lock).
bool isModifierKeysym(std::uint32_t keysym);

// Shift, Control, Alt (Mod1) and Super (Mod4, or IBus's Super and Meta bits) as VupaMod flags;
// Caps Lock, Num Lock and the rest are dropped.
std::uint32_t modsFromKeyState(std::uint32_t state);

struct Accelerator {
  std::uint16_t keyCode = 0;
  std::uint32_t mods = 0;
  bool operator==(const Accelerator &) const = default;
};

// Parses an accelerator such as "<Primary><Alt>t" or "<Super>space"; none for empty,
// "disabled" or unknown texts.
std::optional<Accelerator> parseAccelerator(std::string_view text);

}  // namespace zelvan
