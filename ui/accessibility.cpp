#include "ui/accessibility.h"

#include "platform/accessibility.h"

namespace zelvan::ui {
namespace {

// The same test as the selection watcher's: the accessibility bus answers and its switch is on
// (the desktop's accessibility setting, which the bus launcher keeps in step with it).
class DesktopAccessibility final : public VupaAccessibility {
 public:
  bool trusted() override { return accessibilityBackend()().trusted(); }
  void ask() override { accessibilityBackend()().requestTrust(); }
};

}  // namespace

std::shared_ptr<VupaAccessibility> desktopAccessibility() {
  return std::make_shared<DesktopAccessibility>();
}

}  // namespace zelvan::ui
