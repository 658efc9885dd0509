/*
 * Holds a text field and an input controller and routes each pad input between them. Keys go to
 * the menu while it is open, otherwise to the controller first and to the field's own editing only
 * when the controller lets them through. The hint and messages feed the status line, and a redraw
 * callback lets hints that change between keys reach the screen.
 */
#include "frontends/pad/app.h"

#include "platform/json_file_defaults.h"
#include "platform/probes.h"

namespace zelvan::pad {

// The controller's callback puts the settings file's path into the status message; the next key
// the field applies clears it.
PadApp::PadApp()
    : controller_(
          [this] { message_ = "Cài đặt lưu ở " + JsonFileDefaults::standardPath().string(); }) {
  // Hints show in the status line; a zero anchor means the hint is hidden, so the text is dropped.
  hintPresenter().replace([this](std::string_view text, Rect anchor) {
    hint_ = anchor.isZero() ? "" : std::string(text);
    if (redraw_) redraw_();
  });
  controller_.activateServer(&field_);
}

PadApp::~PadApp() {
  // The callback captures this, so it is removed before the pad is destroyed.
  hintPresenter().replace({});
}

void PadApp::finish() {
  controller_.deactivateServer(&field_);
}

bool PadApp::apply(const PadInput &input) {
  switch (input.command) {
    case PadCommand::quit:
      return false;
    case PadCommand::menu:
      if (menuOpen_) {
        menuOpen_ = false;
      } else {
        openMenu();
      }
      return true;
    case PadCommand::key:
      if (menuOpen_) {
        applyInMenu(input.event);
      } else if (!controller_.handleEvent(input.event, &field_)) {
        applyInField(input.event);
      }
      return true;
    case PadCommand::redraw:
    case PadCommand::ignore:
      return true;
  }
  return true;
}

// What an ordinary text field does with a key the input method lets through.
void PadApp::applyInField(const VupaKeyEvent &event) {
  message_.clear();
  // Shortcuts with Control, Option or Command never type into the field.
  if (event.mods & (VupaMod::Control | VupaMod::Option | VupaMod::Command)) return;
  switch (event.keyCode) {
    case VupaKey::Delete:
      field_.backspace();
      return;
    case VupaKey::ForwardDelete:
      field_.deleteForward();
      return;
    case VupaKey::Left:
      field_.left();
      return;
    case VupaKey::Right:
      field_.right();
      return;
    case VupaKey::Up:
    case VupaKey::PageUp:
      field_.up();
      return;
    case VupaKey::Down:
    case VupaKey::PageDown:
      field_.down();
      return;
    case VupaKey::Home:
      field_.home();
      return;
    case VupaKey::End:
      field_.end();
      return;
    case VupaKey::Return:
    case VupaKey::KeypadEnter:
      field_.type("\n");
      return;
    case VupaKey::Tab:
      field_.type("    ");
      return;
    case VupaKey::Escape:
      return;
    default:
      field_.type(event.characters.value_or(""));
      return;
  }
}

void PadApp::openMenu() {
  menuOpen_ = true;
  selection_ = 0;
}

void PadApp::moveSelection(bool forward) {
  const auto items = menu().items;
  const std::size_t n = items.size();
  // Stepping by n-1 modulo n moves one item back without going below zero: with 5 items at 0, (0 +
  // 4) % 5 = 4. Separators are skipped by repeating the step.
  const std::size_t delta = forward ? 1 : n - 1;
  do {
    selection_ = (selection_ + delta) % n;
  } while (items[selection_].isSeparator());
}

void PadApp::applyInMenu(const VupaKeyEvent &event) {
  switch (event.keyCode) {
    case VupaKey::Up:
      moveSelection(false);
      return;
    case VupaKey::Down:
      moveSelection(true);
      return;
    case VupaKey::Escape:
      menuOpen_ = false;
      return;
    case VupaKey::Return:
    case VupaKey::KeypadEnter:
    case VupaKey::Space: {
      auto item = menu().items[selection_];
      if (item.action) controller_.perform(*item.action, &field_);
      // Only opening the settings closes the menu; other actions leave it open.
      if (item.action == VupaMenuAction::openSettings) menuOpen_ = false;
      return;
    }
    default:
      return;
  }
}

std::string PadApp::status() const {
  if (!hint_.empty()) return hint_;
  if (!message_.empty()) return message_;
  if (std::string notice = menu().notice; !notice.empty()) return notice;
  return "F2: menu   F10 / Ctrl+C: thoát   Ctrl+Space: bật/tắt tiếng Việt";
}

std::string PadApp::title() const {
  // Read on each call, so a change made elsewhere shows at the next draw.
  VupaSettings settings = VupaSettingsStore::current();
  return std::string("zelvan-pad · ") + (settings.vni ? "VNI" : "Telex") + " · " +
         (settings.viEnabled ? "Tiếng Việt" : "English");
}

}  // namespace zelvan::pad
