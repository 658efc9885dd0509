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

// The accessibility bus of the desktop, as the selection watcher uses it.
std::shared_ptr<VupaAccessibility> desktopAccessibility();

}  // namespace zelvan::ui
