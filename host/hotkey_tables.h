// The fixed tables of shortcuts: key names, modifier names and the reserved shortcuts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zelvan::hotkey_tables {

struct KeyName {
  std::uint16_t keyCode;
  std::string_view name;
};

struct Modifier {
  std::uint32_t flag;
  std::string_view token;        // text form
  std::string_view displayName;  // key cap
};

struct Reserved {
  std::uint16_t keyCode;
  std::uint32_t mods;
  std::string_view name;
};

// The 60 keys that can carry a shortcut.
std::span<const KeyName> keyNames();
// Keys that are only ever displayed: Tab, Esc, Return, Delete.
std::span<const KeyName> displayOnlyKeyNames();
// Control, Option, Shift, Command: the order of text forms and display names.
std::span<const Modifier> modifiers();
// Shortcuts the system and applications use, in the order they are checked.
std::span<const Reserved> reservedShortcuts();

// The name of the key code in the table, if it is there.
std::optional<std::string_view> nameOf(std::span<const KeyName> table, std::uint16_t keyCode);
// Whether the key can carry a shortcut (it is in keyNames()).
inline bool canCarryHotkey(std::uint16_t keyCode) {
  return nameOf(keyNames(), keyCode).has_value();
}

}  // namespace zelvan::hotkey_tables
