// The system queries that sit behind replaceable process-wide functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/replaceable.h"
#include "platform/text_client.h"

namespace zelvan {

// The client of the field that has the focus, or null; the standard secure-input probe and hint
// presenter ask it. The session whose field gains the focus sets it and clears it again when the
// field loses the focus or the session ends.
VupaTextClient *focusedClient();
void setFocusedClient(VupaTextClient *client);

// Whether the focused field takes secret input (a password or PIN). The standard probe asks the
// focused client; false without one.
Replaceable<bool()> &secureInputProbe();

// Shows text beside the anchor rectangle, or hides the hint when the text is empty or the anchor
// is the zero rectangle. The standard presenter shows it through the focused client, and nowhere
// without one.
Replaceable<void(std::string_view text, Rect anchor)> &hintPresenter();

// A shortcut the desktop itself uses, with the name shown in conflict messages.
struct SystemShortcut {
  std::uint16_t keyCode = 0;
  std::uint32_t mods = 0;
  std::string name;
  bool operator==(const SystemShortcut &) const = default;
};

// The desktop's enabled shortcuts where they are readable (the GNOME keybinding settings);
// none elsewhere.
Replaceable<std::vector<SystemShortcut>()> &systemShortcutsSource();

}  // namespace zelvan
