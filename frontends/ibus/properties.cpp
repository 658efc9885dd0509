/*
 * Turns the host's menu into a flat list of IBus properties and back. Each item's key is its
 * action's name, so an activation finds the action again by matching the key's part before any dot
 * against the table. An optional notice line leads the list and an optional voice line ends it,
 * both insensitive. The serialised list for RegisterProperties is cached while the properties stay
 * equal.
 */
#include "frontends/ibus/properties.h"

#include <algorithm>

namespace zelvan {
namespace {

struct ActionName {
  VupaMenuAction action;
  const char *name;
  IBusPropType type;
};

// Ties each menu action to its property key and to the way the panel shows it: radio, toggle or
// plain.
constexpr ActionName kActions[] = {
    {VupaMenuAction::pickTelex, "pickTelex", PROP_TYPE_RADIO},
    {VupaMenuAction::pickVNI, "pickVNI", PROP_TYPE_RADIO},
    {VupaMenuAction::toggleVi, "toggleVi", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleAutoLang, "toggleAutoLang", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleSpell, "toggleSpell", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleOldTone, "toggleOldTone", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleLearn, "toggleLearn", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleShorthand, "toggleShorthand", PROP_TYPE_TOGGLE},
    {VupaMenuAction::togglePunct, "togglePunct", PROP_TYPE_TOGGLE},
    {VupaMenuAction::toggleSuggest, "toggleSuggest", PROP_TYPE_TOGGLE},
    {VupaMenuAction::openSettings, "openSettings", PROP_TYPE_NORMAL},
};

const ActionName &entryOf(VupaMenuAction action) {
  return *std::find_if(std::begin(kActions), std::end(kActions),
                       [action](const ActionName &a) { return a.action == action; });
}

// Keys are unique: an action that appears again (the update item also opens the settings)
// gets its position as a suffix.
std::string keyOf(const VupaMenuItem &item, std::size_t index,
                  const std::vector<MenuProperty> &before) {
  // Separators have no action, so their index alone makes the key: one at index 3 is separator3.
  if (item.isSeparator()) return "separator" + std::to_string(index);
  std::string key = entryOf(*item.action).name;
  // Only earlier properties are searched, so the first item with an action keeps the bare name and
  // a later one at index 7 becomes openSettings.7.
  bool taken = std::any_of(before.begin(), before.end(),
                           [&key](const MenuProperty &p) { return p.key == key; });
  return taken ? key + "." + std::to_string(index) : key;
}

}  // namespace

std::vector<MenuProperty> propertiesOf(const VupaMenu &menu) {
  std::vector<MenuProperty> properties;
  // A choice that could not be saved is said at the top of the menu, where the user looks
  // after making it.
  if (!menu.notice.empty()) {
    properties.push_back({"notice", menu.notice, PROP_TYPE_NORMAL, false, false});
  }
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const VupaMenuItem &item = menu.items[i];
    MenuProperty property{keyOf(item, i, properties), item.title, PROP_TYPE_SEPARATOR,
                          item.checked};
    if (item.action) property.type = entryOf(*item.action).type;
    properties.push_back(std::move(property));
  }
  if (!menu.voice.empty()) {
    properties.push_back({"voice", menu.voice, PROP_TYPE_NORMAL, false, false});
  }
  return properties;
}

std::optional<VupaMenuAction> actionOfProperty(const VupaMenu &menu, std::string_view key,
                                               IBusPropState state) {
  for (const MenuProperty &p : propertiesOf(menu)) {
    // Separators and information lines never lead to an action.
    if (p.key != key || p.type == PROP_TYPE_SEPARATOR || !p.sensitive) continue;
    bool wantsChecked = state == PROP_STATE_CHECKED;
    if (p.type == PROP_TYPE_RADIO && !wantsChecked) return std::nullopt;
    // A radio item acts only when checked, and a toggle only when the state asked for differs from
    // the one shown.
    if (p.type == PROP_TYPE_TOGGLE && wantsChecked == p.checked) return std::nullopt;
    auto found = std::find_if(std::begin(kActions), std::end(kActions), [&key](const auto &a) {
      // The dot suffix is cut off, so openSettings.7 finds openSettings.
      return key.substr(0, key.find('.')) == a.name;
    });
    return found->action;
  }
  return std::nullopt;
}

IBusPropList *propListOf(const std::vector<MenuProperty> &properties) {
  IBusPropList *list = ibus_prop_list_new();
  for (const MenuProperty &p : properties) {
    IBusPropState state = p.checked ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED;
    ibus_prop_list_append(
        list, ibus_property_new(p.key.c_str(), p.type, ibus_text_new_from_string(p.label.c_str()),
                                nullptr, nullptr, p.sensitive, TRUE, state, nullptr));
  }
  return list;
}

GVariant *serializedPropList(const std::vector<MenuProperty> &properties) {
  static std::vector<MenuProperty> last;
  static GVariant *serialized = nullptr;
  // Compared by value, so an equal list built anew still gets the cached variant.
  if (serialized && properties == last) return serialized;
  IBusPropList *list = propListOf(properties);
  // The new list is floating; sinking it lets the unref below free it.
  g_object_ref_sink(list);
  if (serialized) g_variant_unref(serialized);
  // The sunk variant stays referenced here until a different list replaces it.
  serialized = g_variant_ref_sink(ibus_serializable_serialize(IBUS_SERIALIZABLE(list)));
  g_object_unref(list);
  last = properties;
  return serialized;
}

}  // namespace zelvan
