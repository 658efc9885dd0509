// IBus's preload list, the engines the IBus panel offers in its menu: zelvan --register adds the
// engine to it. An empty list stands for "the keyboard layout alone" to the panel; added to as it
// is, it would hold zelvan alone and the user's plain keyboard would be gone from the menu, so the
// engine of the current keyboard layout goes in front first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvan {

struct KeyboardLayout {
  std::string layout;
  std::string variant;
  bool operator==(const KeyboardLayout &) const = default;
};

// The first layout of an XKB setting such as XKBLAYOUT="us,ru" XKBVARIANT=",phonetic".
KeyboardLayout firstLayout(std::string_view layouts, std::string_view variants);

// The layout the user types with: XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT when set (as
// Wayland compositors read them), else the system keyboard setting (/etc/default/keyboard), else
// the US layout.
KeyboardLayout currentKeyboardLayout();

// The name of the IBus engine for the layout in the component descriptions given as text
// ("xkb:de::deu" for de), or "xkb:us::eng", IBus's own default, when none describes it.
std::string keyboardEngine(const std::vector<std::string> &components,
                           const KeyboardLayout &layout);

// The preload list with the engine added at the end; an empty list gets the keyboard engine in
// front of it. A list that holds the engine already stays as it is.
std::vector<std::string> withEngine(std::vector<std::string> preload, const std::string &engine,
                                    const std::string &keyboard);

// Adds the engine to the user's preload list (GSettings org.freedesktop.ibus.general); failures
// are logged.
void addToPreloadList(const std::string &engine);

}  // namespace zelvan
