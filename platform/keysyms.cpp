/*
 * Maps X keysyms and keysym names to platform-neutral key codes and parses accelerator texts, all
 * from constant tables with no shared mutable state. Letters and digits get their codes by index
 * arithmetic into kLetterCodes and kDigitCodes, and every other key comes from a linear scan of
 * kKeys. parseAccelerator removes each leading "<Name>" group through modifierFlag, then resolves
 * what remains through keyCodeForKeysymName, which goes from keysymNamed to keyCodeForKeysym. Any
 * unknown part makes the whole call return none.
 */
#include "platform/keysyms.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/key_event.h"

namespace zelvan {
namespace {

// Codes are not unique across entries: a shifted symbol carries the code of its unshifted key, so
// "exclam" has 18, the same as digit 1 in kDigitCodes. Names are not unique per keysym either, as
// "Prior" and "Page_Up" show.
struct KeysymCode {
  std::string_view name;  // the keysym's X name, as accelerators write it
  std::uint32_t keysym;
  std::uint16_t keyCode;
};

// Keys other than letters and digits; letters and digits are computed. The keys a session
// tests by name take their codes from VupaKey.
constexpr KeysymCode kKeys[] = {
    {"space", 0x20, VupaKey::Space},
    {"exclam", 0x21, 18},
    {"quotedbl", 0x22, 39},
    {"numbersign", 0x23, 20},
    {"dollar", 0x24, 21},
    {"percent", 0x25, 23},
    {"ampersand", 0x26, 26},
    {"apostrophe", 0x27, 39},
    {"parenleft", 0x28, 25},
    {"parenright", 0x29, 29},
    {"asterisk", 0x2a, 28},
    {"plus", 0x2b, 24},
    {"comma", 0x2c, 43},
    {"minus", 0x2d, 27},
    {"period", 0x2e, 47},
    {"slash", 0x2f, 44},
    {"colon", 0x3a, 41},
    {"semicolon", 0x3b, 41},
    {"less", 0x3c, 43},
    {"equal", 0x3d, 24},
    {"greater", 0x3e, 47},
    {"question", 0x3f, 44},
    {"at", 0x40, 19},
    {"bracketleft", 0x5b, 33},
    {"backslash", 0x5c, 42},
    {"bracketright", 0x5d, 30},
    {"asciicircum", 0x5e, 22},
    {"underscore", 0x5f, 27},
    {"grave", 0x60, 50},
    {"braceleft", 0x7b, 33},
    {"bar", 0x7c, 42},
    {"braceright", 0x7d, 30},
    {"asciitilde", 0x7e, 50},
    {"BackSpace", 0xff08, VupaKey::Delete},
    {"Tab", 0xff09, VupaKey::Tab},
    {"ISO_Left_Tab", 0xfe20, VupaKey::Tab},
    {"Return", 0xff0d, VupaKey::Return},
    {"Escape", 0xff1b, VupaKey::Escape},
    {"Home", 0xff50, VupaKey::Home},
    {"Left", 0xff51, VupaKey::Left},
    {"Up", 0xff52, VupaKey::Up},
    {"Right", 0xff53, VupaKey::Right},
    {"Down", 0xff54, VupaKey::Down},
    {"Page_Up", 0xff55, VupaKey::PageUp},
    {"Prior", 0xff55, VupaKey::PageUp},
    {"Page_Down", 0xff56, VupaKey::PageDown},
    {"Next", 0xff56, VupaKey::PageDown},
    {"End", 0xff57, VupaKey::End},
    {"KP_Enter", 0xff8d, VupaKey::KeypadEnter},
    {"Delete", 0xffff, VupaKey::ForwardDelete},
    {"F1", 0xffbe, 122},
    {"F2", 0xffbf, 120},
    {"F3", 0xffc0, 99},
    {"F4", 0xffc1, 118},
    {"F5", 0xffc2, 96},
    {"F6", 0xffc3, 97},
    {"F7", 0xffc4, 98},
    {"F8", 0xffc5, 100},
    {"F9", 0xffc6, 101},
    {"F10", 0xffc7, 109},
    {"F11", 0xffc8, 103},
    {"F12", 0xffc9, 111},
};

// Key codes of a to z and of 0 to 9 in the platform-neutral numbering.
constexpr std::uint16_t kLetterCodes[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                            45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
// Indexed by keysym minus '0': '5' (0x35) gives index 5 and code 23, the same code as "percent".
constexpr std::uint16_t kDigitCodes[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Entries must be written in lower case, because modifierFlag lowercases only the input; a
// mixed-case entry could never match.
struct ModifierName {
  std::string_view name;  // lower case
  std::uint32_t flag;
};

// Several aliases share one flag, and "primary" means Control.
constexpr ModifierName kModifierNames[] = {
    {"primary", VupaMod::Control}, {"control", VupaMod::Control}, {"ctrl", VupaMod::Control},
    {"ctl", VupaMod::Control},     {"shift", VupaMod::Shift},     {"shft", VupaMod::Shift},
    {"alt", VupaMod::Option},      {"mod1", VupaMod::Option},     {"super", VupaMod::Command},
    {"meta", VupaMod::Command},    {"mod4", VupaMod::Command},
};

// Lowercases a copy so "<Primary>" and "<CTRL>" both match. The unsigned char cast keeps tolower
// defined for bytes above 0x7f. An empty name, as in "<>", matches no entry and gives none.
std::optional<std::uint32_t> modifierFlag(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto &m : kModifierNames) {
    if (m.name == lower) return m.flag;
  }
  return std::nullopt;
}

// A single letter or digit is its own keysym, so "a" gives 0x61. Case is kept, and "A" gives 0x41,
// which keyCodeForKeysym maps to the same code. Every other name needs an exact, case-sensitive
// table match: "Return" resolves, "return" does not.
std::optional<std::uint32_t> keysymNamed(std::string_view name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    return static_cast<unsigned char>(name[0]);
  }
  for (const auto &key : kKeys) {
    if (key.name == name) return key.keysym;
  }
  return std::nullopt;
}

}  // namespace

// Both cases of a letter share an index: 'C' (0x43) gives index 2 and code 8, so the code says
// nothing about Shift. Table keysyms that appear twice carry equal codes, so the first match
// returns the same result.
std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t keysym) {
  if (keysym >= 'a' && keysym <= 'z') return kLetterCodes[keysym - 'a'];
  if (keysym >= 'A' && keysym <= 'Z') return kLetterCodes[keysym - 'A'];
  if (keysym >= '0' && keysym <= '9') return kDigitCodes[keysym - '0'];
  for (const auto &key : kKeys) {
    if (key.keysym == keysym) return key.keyCode;
  }
  return std::nullopt;
}

// Fails when the name is unknown, or when the keysym it names has no code.
std::optional<std::uint16_t> keyCodeForKeysymName(std::string_view name) {
  auto keysym = keysymNamed(name);
  return keysym ? keyCodeForKeysym(*keysym) : std::nullopt;
}

// Both ranges include their end points.
bool isModifierKeysym(std::uint32_t keysym) {
  constexpr std::uint32_t ShiftL = 0xffe1, HyperR = 0xffee, IsoLock = 0xfe01,
                          IsoLastGroupLock = 0xfe0f, ModeSwitch = 0xff7e, NumLock = 0xff7f;
  return (keysym >= ShiftL && keysym <= HyperR) ||
         (keysym >= IsoLock && keysym <= IsoLastGroupLock) || keysym == ModeSwitch ||
         keysym == NumLock;
}

// Any one of the three Command bits is enough on its own. Bits not listed are dropped, so state
// 0x5 (Shift and Control) gives exactly Shift and Control.
std::uint32_t modsFromKeyState(std::uint32_t state) {
  constexpr std::uint32_t ShiftMask = 1u << 0, ControlMask = 1u << 2, Mod1Mask = 1u << 3,
                          Mod4Mask = 1u << 6, SuperMask = 1u << 26, MetaMask = 1u << 28;
  std::uint32_t mods = 0;
  if (state & ShiftMask) mods |= VupaMod::Shift;
  if (state & ControlMask) mods |= VupaMod::Control;
  if (state & Mod1Mask) mods |= VupaMod::Option;
  if (state & (Mod4Mask | SuperMask | MetaMask)) mods |= VupaMod::Command;
  return mods;
}

// Flags are ORed, so a repeated modifier such as "<Ctrl><Primary>a" is harmless. A missing '>' or
// an unknown name fails the whole text. What remains must be exactly one key name, so "<Primary>"
// alone fails on its empty remainder. "<Primary><Alt>t" gives Control and Option with code 17, the
// letter at index 19.
std::optional<Accelerator> parseAccelerator(std::string_view text) {
  Accelerator result;
  while (!text.empty() && text.front() == '<') {
    std::size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    auto flag = modifierFlag(text.substr(1, close - 1));
    if (!flag) return std::nullopt;
    result.mods |= *flag;
    text.remove_prefix(close + 1);
  }
  auto code = keyCodeForKeysymName(text);
  if (!code) return std::nullopt;
  result.keyCode = *code;
  return result;
}

}  // namespace zelvan
