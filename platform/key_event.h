// One key or mouse event as a typing session sees it. Key codes follow one platform-neutral
// numbering of keyboard keys (Return 36, Tab 48, Space 49, Delete 51, Escape 53, ...), so that
// stored shortcuts read the same on every system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zelvan {

// Modifier flags. Only these four are ever kept; Caps Lock, Fn and the keypad flag are dropped.
namespace VupaMod {
inline constexpr std::uint32_t Shift = 0x20000;
inline constexpr std::uint32_t Control = 0x40000;
inline constexpr std::uint32_t Option = 0x80000;
inline constexpr std::uint32_t Command = 0x100000;
inline constexpr std::uint32_t Mask = Shift | Control | Option | Command;  // 0x1E0000
}  // namespace VupaMod

// Key codes a session tests.
namespace VupaKey {
inline constexpr std::uint16_t Return = 36;
inline constexpr std::uint16_t Tab = 48;
inline constexpr std::uint16_t Space = 49;
inline constexpr std::uint16_t Delete = 51;  // backspace
inline constexpr std::uint16_t Escape = 53;
inline constexpr std::uint16_t KeypadEnter = 76;
inline constexpr std::uint16_t Home = 115;
inline constexpr std::uint16_t PageUp = 116;
inline constexpr std::uint16_t ForwardDelete = 117;
inline constexpr std::uint16_t End = 119;
inline constexpr std::uint16_t PageDown = 121;
inline constexpr std::uint16_t Left = 123;
inline constexpr std::uint16_t Right = 124;
inline constexpr std::uint16_t Down = 125;
inline constexpr std::uint16_t Up = 126;
}  // namespace VupaKey

struct VupaKeyEvent {
  bool isKeyDown = false;                 // false for a mouse-down event
  std::uint16_t keyCode = 0;              // 0 for mouse events
  std::uint32_t mods = 0;                 // always within VupaMod::Mask
  std::optional<std::string> characters;  // UTF-8; none for mouse events

  static VupaKeyEvent keyDown(std::uint16_t keyCode, std::uint32_t mods,
                              std::optional<std::string> characters) {
    return {true, keyCode, mods & VupaMod::Mask, std::move(characters)};
  }
  static VupaKeyEvent mouseDown(std::uint32_t mods) {
    return {false, 0, mods & VupaMod::Mask, std::nullopt};
  }
  bool operator==(const VupaKeyEvent &) const = default;
};

}  // namespace zelvan
