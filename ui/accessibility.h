// The accessibility switch that automatic translation of a selection needs: the desktop must
// expose applications' text through the accessibility bus.
#pragma once

#include <memory>

namespace zelvan::ui {

class VupaAccessibility {
 public:
  virtual ~VupaAccessibility() = default;
  virtual bool trusted() = 0;
  // Asks the desktop to turn accessibility on.
  virtual void ask() = 0;
};

// GNOME's "toolkit-accessibility" setting; on a desktop without it nothing needs asking.
std::shared_ptr<VupaAccessibility> desktopAccessibility();

}  // namespace zelvan::ui
