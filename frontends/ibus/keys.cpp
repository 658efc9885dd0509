/*
 * Builds a session key-down event from an IBus keyval and modifier state; its text is the keyval's
 * Unicode scalar, encoded as UTF-8.
 */
#include "frontends/ibus/keys.h"

#include <ibus.h>

#include <string>

#include "platform/keysyms.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

std::optional<std::string> charactersOf(std::uint32_t keyval) {
  char32_t scalar = ibus_keyval_to_unicode(keyval);
  // A keyval with no character, such as an arrow, gives 0 and so no text.
  if (scalar == 0) return std::nullopt;
  std::string text;
  appendUtf8(text, scalar);
  return text;
}

}  // namespace

std::optional<VupaKeyEvent> keyEventFromIBus(std::uint32_t keyval, std::uint32_t state) {
  if ((state & IBUS_RELEASE_MASK) || isModifierKeysym(keyval)) return std::nullopt;
  return VupaKeyEvent::keyDown(keyCodeForKeysym(keyval).value_or(0), modsFromKeyState(state),
                               charactersOf(keyval));
}

}  // namespace zelvan
