// A Qt key press as the key code and modifier flags that shortcuts are stored with.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace zelvan::ui {

struct CapturedKey {
  std::uint16_t keyCode = 0;
  std::uint32_t mods = 0;
  bool operator==(const CapturedKey &) const = default;
};

// Keys without a code of their own come out as this code, which no shortcut can carry.
inline constexpr std::uint16_t kNoKeyCode = 0xFFFF;

// The key and modifiers of the press (Control, Alt as Option, Shift, Super as Command); none for
// a modifier key pressed alone, which only begins a combination.
std::optional<CapturedKey> capturedKey(const QKeyEvent &event);

}  // namespace zelvan::ui
