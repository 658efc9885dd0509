#include "frontends/ibus/keys.h"

#include <ibus.h>

#include <string>

#include "platform/keysyms.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

bool isModifierKey(std::uint32_t keyval) {
  // Shift_L .. Hyper_R, the ISO lock and level keys, Mode_switch and Num_Lock.
  return (keyval >= IBUS_KEY_Shift_L && keyval <= IBUS_KEY_Hyper_R) ||
         (keyval >= IBUS_KEY_ISO_Lock && keyval <= IBUS_KEY_ISO_Last_Group_Lock) ||
         keyval == IBUS_KEY_Mode_switch || keyval == IBUS_KEY_Num_Lock;
}

std::optional<std::string> charactersOf(std::uint32_t keyval) {
  char32_t scalar = ibus_keyval_to_unicode(keyval);
  if (scalar == 0) return std::nullopt;
  std::string text;
  appendUtf8(text, scalar);
  return text;
}

}  // namespace

std::optional<VupaKeyEvent> keyEventFromIBus(std::uint32_t keyval, std::uint32_t state) {
  if ((state & IBUS_RELEASE_MASK) || isModifierKey(keyval)) return std::nullopt;
  return VupaKeyEvent::keyDown(keyCodeForKeysym(keyval).value_or(0), modsFromKeyState(state),
                               charactersOf(keyval));
}

}  // namespace zelvan
