#include "frontends/pad/keys.h"

#include <curses.h>

#include <string>
#include <string_view>

#include "platform/keysyms.h"
#include "platform/utf.h"

namespace zelvan::pad {
namespace {

PadInput key(std::uint16_t code, std::uint32_t mods, char32_t character) {
  std::string text;
  appendUtf8(text, character);
  return {PadCommand::key, VupaKeyEvent::keyDown(code, mods, text)};
}

PadInput command(PadCommand c) {
  return {c, {}};
}

// Control+letter arrives as the letter's position in the alphabet (with the Alt prefix for
// Control+Alt+letter, such as the translate, undo and voice shortcuts).
PadInput controlKey(char32_t c, std::uint32_t mods) {
  auto letter = static_cast<char32_t>('a' + c - 1);
  return key(keyCodeForKeysym(letter).value_or(0), mods | VupaMod::Control, c);
}

// A key of the platform's key table, by its X keysym name, carrying the character.
PadInput named(std::string_view keysym, std::uint32_t mods, char32_t character) {
  return key(keyCodeForKeysymName(keysym).value_or(0), mods, character);
}

// The keys curses names, as the platform's keys, with the private-use characters that stand for
// them.
struct FunctionKey {
  int curses;
  std::string_view keysym;
  char32_t character;
};
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_UP, "Up", 0xF700},           {KEY_DOWN, "Down", 0xF701},
    {KEY_LEFT, "Left", 0xF702},       {KEY_RIGHT, "Right", 0xF703},
    {KEY_DC, "Delete", 0xF728},       {KEY_HOME, "Home", 0xF729},
    {KEY_END, "End", 0xF72B},         {KEY_PPAGE, "Page_Up", 0xF72C},
    {KEY_NPAGE, "Page_Down", 0xF72D}, {KEY_BACKSPACE, "BackSpace", 0x7F},
    {KEY_ENTER, "KP_Enter", 0x03},
};

}  // namespace

PadInput inputForCharacter(char32_t c, bool alt) {
  std::uint32_t mods = alt ? VupaMod::Option : 0;
  switch (c) {
    case 0:
      return named("space", VupaMod::Control | VupaMod::Shift, U' ');
    case 3:   // Control+C
    case 17:  // Control+Q
      return command(PadCommand::quit);
    case 8:
    case 127:
      return named("BackSpace", mods, 0x7F);
    case '\n':
    case '\r':
      return named("Return", mods, U'\r');
    case '\t':
      return named("Tab", mods, U'\t');
    case 27:
      return named("Escape", mods, 27);
    default:
      break;
  }
  if (c < 27) return controlKey(c, mods);
  if (c < 32) return command(PadCommand::ignore);
  bool upper = c >= 'A' && c <= 'Z';
  // Below U+0100 a character is its own keysym; other keysyms would name unrelated keys.
  std::uint16_t code = c < 0x100 ? keyCodeForKeysym(c).value_or(0) : 0;
  return key(code, mods | (upper ? VupaMod::Shift : 0), c);
}

PadInput inputForKeyCode(int code) {
  if (code == KEY_F(2)) return command(PadCommand::menu);
  if (code == KEY_F(10)) return command(PadCommand::quit);
  if (code == KEY_RESIZE) return command(PadCommand::redraw);
  for (const FunctionKey &k : kFunctionKeys) {
    if (k.curses == code) return named(k.keysym, 0, k.character);
  }
  return command(PadCommand::ignore);
}

}  // namespace zelvan::pad
