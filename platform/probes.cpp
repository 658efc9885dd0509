#include "platform/probes.h"

#include "platform/desktop_shortcuts.h"

namespace zelvan {

Replaceable<bool()> &secureInputProbe() {
  static Replaceable<bool()> probe([] { return false; });
  return probe;
}

Replaceable<void(std::string_view, Rect)> &hintPresenter() {
  static Replaceable<void(std::string_view, Rect)> presenter([](std::string_view, Rect) {});
  return presenter;
}

Replaceable<std::vector<SystemShortcut>()> &systemShortcutsSource() {
  static Replaceable<std::vector<SystemShortcut>()> source([] { return readDesktopShortcuts(); });
  return source;
}

}  // namespace zelvan
