// The three configurable shortcuts (translate, voice typing, undo of a translation): their
// storage in the settings, text form, display names, matching and the rules that refuse a new
// shortcut. Sessions compare every key event with them; nothing is registered with the desktop.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_event.h"

namespace zelvan {

struct VupaHotkey {
  std::uint16_t keyCode = 0;
  std::uint32_t mods = 0;  // within VupaMod::Mask
  bool operator==(const VupaHotkey &) const = default;
};

namespace VupaHotkeys {

enum class Action { translate, voice, undo };
inline constexpr std::array<Action, 3> kActions{Action::translate, Action::voice, Action::undo};

// "hotkey.translate", "hotkey.voice", "hotkey.undo".
std::string_view defaultsKey(Action action);
// Control+Option+Y, Control+Option+V, Control+Option+Z.
VupaHotkey defaultHotkey(Action action);
// The action's name in conflict messages: "Dịch", "Nói thành chữ", "Hoàn tác bản dịch".
std::string_view actionName(Action action);

// The stored shortcut, read afresh; the default when none is stored or it does not parse.
VupaHotkey hotkey(Action action);
// Every action's shortcut, read afresh, indexed by the action: a session keeps them and reads
// them again when the hotkeys or the settings change, instead of reading the settings per key.
using Set = std::array<VupaHotkey, kActions.size()>;
Set currentSet();
inline const VupaHotkey &of(const Set &set, Action action) {
  return set[static_cast<std::size_t>(action)];
}
// Stores the shortcut (removing the stored value when reset is set or it is the default, so
// that the default applies), then posts the hotkeys-changed notification.
void setHotkey(Action action, const VupaHotkey &hotkey, bool reset);

// True only for a key-down whose key code and whole modifier set equal the shortcut's.
bool matches(const VupaKeyEvent &event, const VupaHotkey &hotkey);

// "control,option:16": modifier tokens in the order control, option, shift, command, then the
// key code. parse accepts the tokens in any order and refuses unknown tokens and key codes.
std::string textForm(const VupaHotkey &hotkey);
std::optional<VupaHotkey> parse(std::string_view text);

// The key caps, e.g. {"Control", "Option", "Y"}, and their "+"-joined form.
std::vector<std::string> displayParts(const VupaHotkey &hotkey);
std::string displayName(const VupaHotkey &hotkey);

// Why the candidate cannot become the action's shortcut, or none when it can.
std::optional<std::string> conflictMessage(const VupaHotkey &candidate, Action action);

// One key press while recording the action's shortcut: Delete alone restores the default,
// Escape alone changes nothing, any other key is checked and stored when acceptable. Answers
// the message to show ("" for none); recording ends with every press.
std::string recordKey(Action action, std::uint16_t keyCode, std::uint32_t mods);

}  // namespace VupaHotkeys
}  // namespace zelvan
