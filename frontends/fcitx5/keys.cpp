/*
 * Turns an fcitx5 key press into a session key event: the keysym gives the key code and the typed
 * characters, and the modifier state gives the modifiers.
 */
#include "frontends/fcitx5/keys.h"

#include <fcitx-utils/key.h>

#include <string>

#include "platform/keysyms.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

std::optional<std::string> charactersOf(std::uint32_t keysym) {
  char32_t scalar = fcitx::Key::keySymToUnicode(static_cast<fcitx::KeySym>(keysym));
  // A keysym with no Unicode character, such as an arrow, yields no characters rather than a NUL.
  if (scalar == 0) return std::nullopt;
  std::string text;
  appendUtf8(text, scalar);
  return text;
}

}  // namespace

std::optional<VupaKeyEvent> keyEventFromFcitx(std::uint32_t keysym, std::uint32_t states,
                                              bool isRelease) {
  if (isRelease || isModifierKeysym(keysym)) return std::nullopt;
  // A keysym with no known key code becomes code 0.
  return VupaKeyEvent::keyDown(keyCodeForKeysym(keysym).value_or(0), modsFromKeyState(states),
                               charactersOf(keysym));
}

}  // namespace zelvan
