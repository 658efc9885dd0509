// The desktop's own shortcuts, read from the GNOME keybinding settings where their schemas are
// installed: the Linux source of the shortcuts a hotkey must not take.
#pragma once

#include <vector>

#include "platform/probes.h"

typedef struct _GSettingsSchemaSource GSettingsSchemaSource;
typedef struct _GSettingsBackend GSettingsBackend;

namespace zelvan {

// Reads every binding of the desktop's keybinding schemas that the source knows, through the
// backend (null: the defaults of GSettings). Bindings whose keys have no key code are skipped.
std::vector<SystemShortcut> readDesktopShortcuts(GSettingsSchemaSource *source = nullptr,
                                                 GSettingsBackend *backend = nullptr);

}  // namespace zelvan
