// The pad without its terminal: a text field typed into through the whole input-method host,
// the pad's own handling of the keys the session lets through, the input menu and the status
// line. The terminal front (screen.cpp) and the script mode both drive it.
#pragma once

#include <functional>
#include <string>

#include "frontends/pad/field.h"
#include "frontends/pad/keys.h"
#include "host/controller.h"
#include "platform/notification_center.h"

namespace zelvan::pad {

class PadApp {
 public:
  PadApp();
  ~PadApp();
  PadApp(const PadApp &) = delete;
  PadApp &operator=(const PadApp &) = delete;

  // Runs one input; false when the pad should end.
  bool apply(const PadInput &input);
  // Commits the composition and lets the session save what it keeps, before the pad ends.
  void finish();
  // Called whenever the hint changes, also between keys (a translation arrives, a message ends).
  void setRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  PadField &field() { return field_; }
  bool menuOpen() const { return menuOpen_; }
  VupaMenu menu() const { return controller_.menu(); }
  std::size_t menuSelection() const { return selection_; }
  // The hint if one is shown, else the latest message, else the menu's notice that the settings
  // were not saved, else the keys' help.
  std::string status() const;
  // What the title line shows: the method and whether Vietnamese input is on.
  std::string title() const;

 private:
  void applyInField(const VupaKeyEvent &event);
  void applyInMenu(const VupaKeyEvent &event);
  void moveSelection(bool forward);
  void openMenu();

  PadField field_;
  VupaInputController controller_;
  bool menuOpen_ = false;
  std::size_t selection_ = 0;
  std::string hint_;
  std::string message_;
  std::function<void()> redraw_;
};

}  // namespace zelvan::pad
