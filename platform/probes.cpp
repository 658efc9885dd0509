/*
 * Keeps the focused text client in one file-scope pointer. The standard probe and presenter read
 * that pointer at each call, so they follow later setFocusedClient calls without being replaced
 * themselves.
 */
#include "platform/probes.h"

#include "platform/desktop_shortcuts.h"

namespace zelvan {
namespace {
// The pointer is unsynchronized and never owned here; whoever sets it must clear it before the
// client is destroyed.
VupaTextClient *focused = nullptr;
}  // namespace

VupaTextClient *focusedClient() {
  return focused;
}

void setFocusedClient(VupaTextClient *client) {
  focused = client;
}

Replaceable<bool()> &secureInputProbe() {
  // The standard lambdas are captured once, on first use, and Replaceable keeps them so they can
  // be restored.
  static Replaceable<bool()> probe([] { return focused && focused->isSecure(); });
  return probe;
}

Replaceable<void(std::string_view, Rect)> &hintPresenter() {
  static Replaceable<void(std::string_view, Rect)> presenter(
      [](std::string_view text, Rect anchor) {
        if (focused) focused->presentHint(text, anchor);
      });
  return presenter;
}

Replaceable<std::vector<SystemShortcut>()> &systemShortcutsSource() {
  static Replaceable<std::vector<SystemShortcut>()> source([] { return readDesktopShortcuts(); });
  return source;
}

}  // namespace zelvan
