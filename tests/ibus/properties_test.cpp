/*
 * Tests how the settings menu becomes the IBus property list: propertiesOf turns a VupaMenu from
 * buildMenu into MenuProperty entries with keys, labels, types and check marks, and
 * serializedPropList turns such a list into the GVariant the panel receives. actionOfProperty maps
 * an activated key and its new state back to a menu action. The tests pin the default menu's
 * positions and keys, unique keys for repeated actions, a leading notice that runs nothing, and
 * which activations count as a change.
 */
#include "frontends/ibus/properties.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

TEST(MenuProperties, MethodsAreRadioItemsAndSwitchesCarryTheirCheckMarks) {
  VupaSettings settings;
  settings.vni = true;
  settings.spell = false;
  auto properties = propertiesOf(buildMenu(settings));
  // 14 entries with VNI on and spelling off; every index below depends on that count and order.
  ASSERT_EQ(properties.size(), 14u);
  EXPECT_EQ(properties[0], (MenuProperty{"pickTelex", "Telex", PROP_TYPE_RADIO, false}));
  EXPECT_EQ(properties[1], (MenuProperty{"pickVNI", "VNI", PROP_TYPE_RADIO, true}));
  EXPECT_EQ(properties[2].type, PROP_TYPE_SEPARATOR);
  EXPECT_EQ(properties[3],
            (MenuProperty{"toggleVi", "Gõ tiếng Việt (Ctrl+Shift+Space)", PROP_TYPE_TOGGLE, true}));
  EXPECT_EQ(properties[5],
            (MenuProperty{"toggleSpell", "Tự sửa chính tả", PROP_TYPE_TOGGLE, false}));
  EXPECT_EQ(properties[11].type, PROP_TYPE_SEPARATOR);
  // Separators get distinct keys, so two separators in one list are still told apart.
  EXPECT_NE(properties[11].key, properties[2].key);
  EXPECT_EQ(properties[12],
            (MenuProperty{"openSettings", "Cài đặt zelvan…", PROP_TYPE_NORMAL, false}));
  // Whether voice typing is ready: a line that runs nothing.
  EXPECT_EQ(properties[13],
            (MenuProperty{"voice", buildMenu(settings).voice, PROP_TYPE_NORMAL, false, false}));
}

TEST(MenuProperties, KeysStayUniqueWhenAnActionRepeats) {
  VupaMenu menu{"zelvan",
                {{"Có bản mới 2.0: cập nhật…", VupaMenuAction::openSettings, false},
                 {"Cài đặt zelvan…", VupaMenuAction::openSettings, false}}};
  auto properties = propertiesOf(menu);
  EXPECT_EQ(properties[0].key, "openSettings");
  // The second openSettings entry gets the suffix .1, and actionOfProperty resolves the suffixed
  // key to the same action.
  EXPECT_EQ(properties[1].key, "openSettings.1");
  EXPECT_EQ(actionOfProperty(menu, "openSettings.1", PROP_STATE_UNCHECKED),
            VupaMenuAction::openSettings);
}

TEST(MenuProperties, ANoticeLeadsTheMenuAndRunsNothing) {
  // With false as the second argument buildMenu puts a notice first; the last check shows that the
  // default call starts with pickTelex instead.
  VupaMenu menu = buildMenu(VupaSettings{}, false);
  ASSERT_FALSE(menu.notice.empty());
  auto properties = propertiesOf(menu);
  EXPECT_EQ(properties[0], (MenuProperty{"notice", menu.notice, PROP_TYPE_NORMAL, false, false}));
  EXPECT_EQ(properties[1].key, "pickTelex");
  EXPECT_EQ(actionOfProperty(menu, "notice", PROP_STATE_UNCHECKED), std::nullopt);
  EXPECT_EQ(propertiesOf(buildMenu(VupaSettings{}))[0].key, "pickTelex");
}

// What the panel receives: the check marks of the latest menu, also when the list sent before
// it is given again from the serialised copy.
bool vniCheckedIn(GVariant *serialized) {
  // Deserialising gives a floating reference; ref_sink takes ownership so the single unref frees
  // the list together with its properties.
  auto *list = IBUS_PROP_LIST(ibus_serializable_deserialize(serialized));
  g_object_ref_sink(list);
  // Index 1 is pickVNI when the menu has no notice, as the first test shows.
  IBusProperty *vni = ibus_prop_list_get(list, 1);
  bool checked = ibus_property_get_state(vni) == PROP_STATE_CHECKED;
  g_object_unref(list);
  return checked;
}

TEST(MenuProperties, TheSerialisedListFollowsTheMenu) {
  VupaSettings vni;
  vni.vni = true;
  auto telexList = propertiesOf(buildMenu(VupaSettings{}));
  auto vniList = propertiesOf(buildMenu(vni));
  EXPECT_FALSE(vniCheckedIn(serializedPropList(telexList)));
  // EXPECT_EQ compares the GVariant pointers, so serialising the same list twice must give back
  // the same object.
  EXPECT_EQ(serializedPropList(telexList), serializedPropList(telexList));
  EXPECT_TRUE(vniCheckedIn(serializedPropList(vniList)));
  // Asking for the Telex list again after the VNI one must not bring back the VNI list's check
  // marks.
  EXPECT_FALSE(vniCheckedIn(serializedPropList(telexList)));
}

struct ActivationCase {
  const char *name;
  const char *key;
  IBusPropState state;
  std::optional<VupaMenuAction> action;
};

void PrintTo(const ActivationCase &c, std::ostream *out) {
  *out << c.name;
}

class PropertyActivation : public ::testing::TestWithParam<ActivationCase> {};

// Default settings: Telex, Vietnamese on, spelling on, shorthand off.
TEST_P(PropertyActivation, RunsOnlyActionsThatChangeSomething) {
  // Radio items act only when checked, and toggles only when the new state differs from the
  // setting; separators and unknown keys give no action.
  const auto &c = GetParam();
  EXPECT_EQ(actionOfProperty(buildMenu(VupaSettings{}), c.key, c.state), c.action);
}

// ToggleAlreadyShown: Vietnamese typing is on by default, so a checked toggleVi changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyActivation,
    ::testing::Values(
        ActivationCase{"PickVni", "pickVNI", PROP_STATE_CHECKED, VupaMenuAction::pickVNI},
        ActivationCase{"RadioUnchecked", "pickTelex", PROP_STATE_UNCHECKED, std::nullopt},
        ActivationCase{"ToggleOff", "toggleSpell", PROP_STATE_UNCHECKED,
                       VupaMenuAction::toggleSpell},
        ActivationCase{"ToggleOn", "toggleShorthand", PROP_STATE_CHECKED,
                       VupaMenuAction::toggleShorthand},
        ActivationCase{"ToggleAlreadyShown", "toggleVi", PROP_STATE_CHECKED, std::nullopt},
        ActivationCase{"Settings", "openSettings", PROP_STATE_UNCHECKED,
                       VupaMenuAction::openSettings},
        ActivationCase{"Separator", "separator2", PROP_STATE_UNCHECKED, std::nullopt},
        ActivationCase{"Unknown", "pickDvorak", PROP_STATE_CHECKED, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
