/*
 * Turns key scripts into key events and plays them through the input controller, letting the
 * scripted field act as the application on whatever the controller does not consume. parseKeys
 * walks the script: braced names go through named(), and every other UTF-8 scalar goes through
 * character(). send hands one event to the controller and falls back to applyInField. type repeats
 * send for each parsed event.
 */
#include "typing.h"

#include <map>
#include <stdexcept>
#include <string>

#include "platform/keysyms.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

constexpr std::uint32_t kCapsLock = 0x10000;  // dropped by every event builder

// The event text is c encoded as UTF-8, so 'a' gives "a". The key code comes from
// keyCodeForKeysym, and is 0 when c has no key code.
VupaKeyEvent character(char32_t c, std::uint32_t mods = 0) {
  std::string text;
  appendUtf8(text, c);
  return VupaKeyEvent::keyDown(keyCodeForKeysym(c).value_or(0), mods, text);
}

VupaKeyEvent named(const std::string &name) {
  // The table is built once and matched by exact name, so "{Return}" is unknown and throws. Every
  // entry has no modifiers except cmd+c and ctrl+shift+space.
  static const std::map<std::string, VupaKeyEvent> keys{
      {"delete", VupaKeyEvent::keyDown(VupaKey::Delete, 0, "\x7f")},
      {"return", VupaKeyEvent::keyDown(VupaKey::Return, 0, "\r")},
      {"tab", VupaKeyEvent::keyDown(VupaKey::Tab, 0, "\t")},
      {"escape", VupaKeyEvent::keyDown(VupaKey::Escape, 0, "\x1b")},
      {"left", VupaKeyEvent::keyDown(VupaKey::Left, 0, "\xef\x9c\x82")},
      {"right", VupaKeyEvent::keyDown(VupaKey::Right, 0, "\xef\x9c\x83")},
      {"home", VupaKeyEvent::keyDown(VupaKey::Home, 0, "\xef\x9c\xa9")},
      {"click", VupaKeyEvent::mouseDown(0)},
      {"cmd+c", VupaKeyEvent::keyDown(8, VupaMod::Command, "c")},
      {"ctrl+shift+space",
       VupaKeyEvent::keyDown(VupaKey::Space, VupaMod::Control | VupaMod::Shift, " ")},
      // F5: a private-use character whose key code is in none of the session's lists.
      {"fn", VupaKeyEvent::keyDown(96, 0, "\xef\x9c\x88")},
  };
  // Only the single byte after "caps:" is typed, so a multibyte X gives just its first byte as the
  // scalar. "{caps:}" reads the terminating null of std::string, which is character 0.
  if (name.starts_with("caps:")) return character(static_cast<unsigned char>(name[5]), kCapsLock);
  auto found = keys.find(name);
  if (found == keys.end()) throw std::invalid_argument("unknown key {" + name + "}");
  return found->second;
}

// The application's own handling of a key the input method let through.
void applyInField(ScriptedTextField &field, const VupaKeyEvent &event) {
  // Mouse-downs such as {click}, and keys with any modifier, leave the field as it is.
  if (!event.isKeyDown || event.mods != 0) return;
  auto caret = field.selection().location;
  switch (event.keyCode) {
    case VupaKey::Delete:
      field.applicationBackspace();
      return;
    case VupaKey::Return:
      field.applicationInsert("\n");
      return;
    case VupaKey::Left:
      // Left and Right click one place beside the caret. No bound is checked here, so the range is
      // up to applicationClick.
      field.applicationClick(caret - 1);
      return;
    case VupaKey::Right:
      field.applicationClick(caret + 1);
      return;
    case VupaKey::Home:
      field.applicationClick(0);
      return;
    case VupaKey::Tab:
    case VupaKey::Escape:
      return;
    default:
      break;
  }
  // Every other key inserts its text unless it has none or its first scalar lies in 0xF700–0xF8FF.
  std::u32string scalars = toScalars(event.characters.value_or(""));
  if (!scalars.empty() && (scalars[0] < 0xF700 || scalars[0] > 0xF8FF)) {
    field.applicationInsert(*event.characters);
  }
}

}  // namespace

std::vector<VupaKeyEvent> parseKeys(std::string_view script) {
  std::vector<VupaKeyEvent> events;
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == '{') {
      auto end = script.find('}', pos);
      events.push_back(named(std::string(script.substr(pos + 1, end - pos - 1))));
      pos = end + 1;
      continue;
    }
    // No other step in this branch moves pos, so decodeUtf8 has to move it past the decoded scalar
    // for the loop to end.
    events.push_back(character(decodeUtf8(script, pos)));
  }
  return events;
}

bool send(VupaInputController &controller, ScriptedTextField &field, const VupaKeyEvent &event) {
  bool consumed = controller.handleEvent(event, &field);
  if (!consumed) applyInField(field, event);
  return consumed;
}

bool type(VupaInputController &controller, ScriptedTextField &field, std::string_view script) {
  bool consumed = false;
  // Each event overwrites consumed, so only the last key decides the answer. An empty script
  // answers false.
  for (const auto &event : parseKeys(script)) consumed = send(controller, field, event);
  return consumed;
}

}  // namespace zelvan
