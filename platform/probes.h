// The system queries that sit behind replaceable process-wide functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/replaceable.h"

namespace zelvan {

// Whether the focused field takes secret input (a password or PIN). The IBus frontend installs
// one that reads the input purpose of the focused context; the standard answer is false.
Replaceable<bool()> &secureInputProbe();

// Shows text beside the anchor rectangle, or hides the hint when the text is empty or the anchor
// is the zero rectangle. The standard presenter shows nothing; each frontend installs its own.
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
