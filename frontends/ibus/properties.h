// The input menu as IBus properties: the methods as radio items, the switches as toggles with
// check marks, separators, and the settings item as a plain entry. Property keys name the
// actions, so that an activation finds its action again.
#pragma once

#include <ibus.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/menu.h"

namespace zelvan {

struct MenuProperty {
  std::string key;
  std::string label;
  IBusPropType type = PROP_TYPE_NORMAL;
  bool checked = false;
  bool sensitive = true;  // false for a line that only informs, such as "settings not saved"
  bool operator==(const MenuProperty &) const = default;
};

std::vector<MenuProperty> propertiesOf(const VupaMenu &menu);

// The action to run when the panel activates the property with the given state, or none when
// the activation asks for nothing new (a radio item being unchecked, a toggle set to the state
// it already shows) or names no action of the menu.
std::optional<VupaMenuAction> actionOfProperty(const VupaMenu &menu, std::string_view key,
                                               IBusPropState state);

// A new floating property list for IBus.
IBusPropList *propListOf(const std::vector<MenuProperty> &properties);

// The property list as the RegisterProperties signal carries it, owned by this function. The
// panel is sent the menu at every focus change, and serialising it costs more than a key; the
// menu seldom changes, so the last one serialised is kept and given again while it is the same.
GVariant *serializedPropList(const std::vector<MenuProperty> &properties);

}  // namespace zelvan
