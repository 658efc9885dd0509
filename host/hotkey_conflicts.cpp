/*
 * Decides whether a key combination may become an action's shortcut, and handles one key press of
 * the shortcut recorder. conflictMessage runs its checks in order and stops at the first that
 * fails: reserved and desktop shortcuts, the need for Control, Option or Command, the keys that
 * can carry a shortcut, and the other actions' current shortcuts. recordKey masks the modifiers,
 * treats Delete and Escape alone specially, and stores the candidate only when no message comes
 * back.
 */
#include <optional>
#include <string>

#include "host/hotkey_tables.h"
#include "host/hotkeys.h"
#include "platform/probes.h"

namespace zelvan::VupaHotkeys {
namespace {

// The name of the first reserved or desktop shortcut equal to the candidate.
std::optional<std::string> systemShortcutName(const VupaHotkey &candidate) {
  for (const auto &entry : hotkey_tables::reservedShortcuts()) {
    if (VupaHotkey{entry.keyCode, entry.mods} == candidate) return std::string(entry.name);
  }
  for (const auto &entry : systemShortcutsSource()()) {
    // Desktop entries may carry flag bits outside VupaMod::Mask; masking them keeps such bits from
    // hiding a match.
    if (VupaHotkey{entry.keyCode, entry.mods & VupaMod::Mask} == candidate) return entry.name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> conflictMessage(const VupaHotkey &candidate, Action action) {
  if (auto name = systemShortcutName(candidate)) {
    return displayName(candidate) + " trùng phím tắt của máy (" + *name + ").";
  }
  if (!(candidate.mods & (VupaMod::Control | VupaMod::Option | VupaMod::Command))) {
    return "Cần có Control, Option hoặc Command, để không chặn phím gõ thường.";
  }
  if (!hotkey_tables::canCarryHotkey(candidate.keyCode))
    return "Phím này không dùng làm phím tắt được.";
  for (Action other : kActions) {
    // Each check reads the other action's shortcut afresh from the settings, so a shortcut stored
    // moments earlier is seen.
    if (other != action && hotkey(other) == candidate) {
      return displayName(candidate) + " đang dùng cho «" + std::string(actionName(other)) + "».";
    }
  }
  return std::nullopt;
}

std::string recordKey(Action action, std::uint16_t keyCode, std::uint32_t mods) {
  mods &= VupaMod::Mask;
  if (keyCode == VupaKey::Delete && mods == 0) {
    setHotkey(action, {}, true);
    return "";
  }
  if (keyCode == VupaKey::Escape && mods == 0) return "";
  VupaHotkey candidate{keyCode, mods};
  auto message = conflictMessage(candidate, action);
  if (!message) setHotkey(action, candidate, false);
  return message.value_or("");
}

}  // namespace zelvan::VupaHotkeys
