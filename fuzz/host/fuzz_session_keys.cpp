// Any stream of keys, clicks, menu changes and uncooperative fields through a typing session:
// every edit the session sends lies inside the field's text, and after the field loses focus no
// marked text is left in it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/controller.h"
#include "host/settings.h"
#include "platform/defaults.h"
#include "platform/testing/scripted_text_field.h"

namespace {

using namespace zelvan;

constexpr std::array<std::uint16_t, 12> kCodes{VupaKey::Delete,
                                               VupaKey::Return,
                                               VupaKey::Tab,
                                               VupaKey::Escape,
                                               VupaKey::Left,
                                               VupaKey::Right,
                                               VupaKey::Home,
                                               VupaKey::ForwardDelete,
                                               VupaKey::Space,
                                               0,
                                               8,
                                               96};
constexpr std::array<const char *, 10> kCharacters{
    "a", "d", "w", "s", "j", " ", ".", "ệ", "\xef\x9c\x82", "1"};

// Learning stays off: saving learned data on every run would only exercise the disk.
void changeSetting(VupaMenuAction action, VupaInputController &controller) {
  if (action != VupaMenuAction::toggleLearn) controller.perform(action, nullptr);
}

// One byte: which kind of input, then which key or character and which modifiers.
void apply(std::uint8_t byte, VupaInputController &controller, ScriptedTextField &field) {
  switch (byte >> 5) {
    case 0:
      controller.handleEvent(VupaKeyEvent::mouseDown(0), &field);
      return;
    case 1:
      field.refuseText((byte & 1) != 0);
      field.refuseRanges((byte & 2) != 0);
      return;
    case 2:
      changeSetting(static_cast<VupaMenuAction>(byte % 10), controller);
      return;
    case 3:
      field.applicationClick(byte & 0x1F);
      return;
    default:
      break;
  }
  std::uint32_t mods = (byte & 1) ? VupaMod::Shift : 0;
  if ((byte & 0x60) == 0x60) mods |= VupaMod::Control;
  std::string characters = kCharacters[(byte >> 1) % kCharacters.size()];
  controller.handleEvent(
      VupaKeyEvent::keyDown(kCodes[(byte >> 2) % kCodes.size()], mods, characters), &field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaSettingsStore::registerDefaults();
  Defaults::standard().setBool("opt.learn", false);
  ScriptedTextField field;
  VupaInputController controller;
  controller.activateServer(&field);
  for (std::size_t i = 0; i < size; ++i) apply(data[i], controller, field);
  field.refuseRanges(false);
  controller.deactivateServer(&field);
  if (!field.errors().empty() || !field.markedText().empty()) __builtin_trap();
  return 0;
}
