/*
 * Turns a Qt key press into the key code and modifier flags that shortcuts are stored with.
 * capturedKey drops modifier-only presses. It takes the native keysym when the window system
 * supplies one and otherwise maps Qt's key code to a keysym, then asks keyCodeForKeysym for the
 * code. A key with no keysym or no code becomes kNoKeyCode. The modifiers are folded into the
 * shortcut flags apart from the key.
 */
#include "ui/key_capture.h"

#include <array>
#include <utility>

#include "platform/key_event.h"
#include "platform/keysyms.h"

namespace zelvan::ui {
namespace {

// Qt's codes of the keys outside Latin-1, as their X keysyms.
std::optional<std::uint32_t> keysymOfQtKey(int key) {
  // Keys with no arithmetic mapping, searched in order. Backtab shares Tab's keysym, so Shift+Tab
  // records as Tab with Shift.
  static const std::array<std::pair<int, std::uint32_t>, 16> kKeys{{
      {Qt::Key_Backspace, 0xff08},
      {Qt::Key_Tab, 0xff09},
      {Qt::Key_Backtab, 0xff09},
      {Qt::Key_Return, 0xff0d},
      {Qt::Key_Enter, 0xff8d},
      {Qt::Key_Escape, 0xff1b},
      {Qt::Key_Home, 0xff50},
      {Qt::Key_Left, 0xff51},
      {Qt::Key_Up, 0xff52},
      {Qt::Key_Right, 0xff53},
      {Qt::Key_Down, 0xff54},
      {Qt::Key_PageUp, 0xff55},
      {Qt::Key_PageDown, 0xff56},
      {Qt::Key_End, 0xff57},
      {Qt::Key_Delete, 0xffff},
      {Qt::Key_Insert, 0xff63},
  }};
  // Qt's codes for the printable Latin-1 keys equal their keysyms: Key_A (0x41) gives 0x41.
  if (key >= 0x20 && key <= 0xff) return static_cast<std::uint32_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
    // The function keys run consecutively in both numberings: Key_F3 gives 0xffbe + 2 = 0xffc0.
    return 0xffbe + static_cast<std::uint32_t>(key - Qt::Key_F1);
  }
  for (const auto &[qtKey, keysym] : kKeys) {
    if (qtKey == key) return keysym;
  }
  return std::nullopt;
}

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return true;
    default:
      return false;
  }
}

std::uint32_t modsOf(Qt::KeyboardModifiers modifiers) {
  std::uint32_t mods = 0;
  if (modifiers & Qt::ControlModifier) mods |= VupaMod::Control;
  if (modifiers & Qt::AltModifier) mods |= VupaMod::Option;
  if (modifiers & Qt::ShiftModifier) mods |= VupaMod::Shift;
  if (modifiers & Qt::MetaModifier) mods |= VupaMod::Command;
  return mods;
}

}  // namespace

std::optional<CapturedKey> capturedKey(const QKeyEvent &event) {
  if (isModifierKey(event.key())) return std::nullopt;
  // The window system's keysym where it gives one (X11, Wayland); Qt's key code otherwise.
  std::optional<std::uint32_t> keysym;
  if (event.nativeVirtualKey() != 0) {
    // The native keysym is checked as well, so a modifier missing from the Qt key list above still
    // yields nothing.
    if (isModifierKeysym(event.nativeVirtualKey())) return std::nullopt;
    keysym = event.nativeVirtualKey();
  } else {
    keysym = keysymOfQtKey(event.key());
  }
  // No keysym and no matching code both give kNoKeyCode; the modifiers are kept either way.
  std::optional<std::uint16_t> code = keysym ? keyCodeForKeysym(*keysym) : std::nullopt;
  return CapturedKey{code.value_or(kNoKeyCode), modsOf(event.modifiers())};
}

}  // namespace zelvan::ui
