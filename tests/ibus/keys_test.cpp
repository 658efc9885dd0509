/*
 * Table-driven tests of keyEventFromIBus: each case gives an IBus keyval and modifier state and
 * the session key event it must become, or none at all. The cases are built with down(), which
 * wraps VupaKeyEvent::keyDown, and each one runs as its own test through the parameterised fixture
 * KeysFromIBus. A case's name becomes its test's name and is all that PrintTo shows in failure
 * messages.
 */
#include "frontends/ibus/keys.h"

#include <gtest/gtest.h>
#include <ibus.h>

namespace zelvan {
namespace {

struct KeyCase {
  const char *name;
  std::uint32_t keyval;
  std::uint32_t state;
  // std::nullopt when the key must not reach the session at all: releases, and modifier or lock
  // keys pressed alone.
  std::optional<VupaKeyEvent> expected;
};

// gtest calls this to print a parameter; printing the name alone keeps failure messages short
// instead of a dump of the struct's bytes.
void PrintTo(const KeyCase &c, std::ostream *out) {
  *out << c.name;
}

class KeysFromIBus : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysFromIBus, BecomeSessionEvents) {
  const auto &c = GetParam();
  EXPECT_EQ(keyEventFromIBus(c.keyval, c.state), c.expected);
}

VupaKeyEvent down(std::uint16_t code, std::uint32_t mods, std::optional<std::string> chars) {
  return VupaKeyEvent::keyDown(code, mods, std::move(chars));
}

// Lock state bits: the CapsLockDropped case sets both and expects no modifier in the event, while
// the capital letter still comes through as its character.
constexpr std::uint32_t Caps = IBUS_LOCK_MASK, Num = IBUS_MOD2_MASK;

// The last argument turns each case's name into the test's suffix, so names must be unique and
// usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, KeysFromIBus,
    ::testing::Values(
        KeyCase{"Letter", IBUS_KEY_a, 0, down(0, 0, "a")},
        KeyCase{"ShiftedLetter", IBUS_KEY_A, IBUS_SHIFT_MASK, down(0, VupaMod::Shift, "A")},
        KeyCase{"CapsLockDropped", IBUS_KEY_A, Caps | Num, down(0, 0, "A")},
        KeyCase{"Digit", IBUS_KEY_7, 0, down(26, 0, "7")},
        KeyCase{"ControlAltSuper", IBUS_KEY_c, IBUS_CONTROL_MASK | IBUS_MOD1_MASK | IBUS_SUPER_MASK,
                down(8, VupaMod::Control | VupaMod::Option | VupaMod::Command, "c")},
        KeyCase{"ControlShiftSpace", IBUS_KEY_space, IBUS_CONTROL_MASK | IBUS_SHIFT_MASK,
                down(VupaKey::Space, VupaMod::Control | VupaMod::Shift, " ")},
        KeyCase{"BackSpace", IBUS_KEY_BackSpace, 0, down(VupaKey::Delete, 0, "\b")},
        KeyCase{"Return", IBUS_KEY_Return, 0, down(VupaKey::Return, 0, "\r")},
        KeyCase{"Escape", IBUS_KEY_Escape, 0, down(VupaKey::Escape, 0, "\x1b")},
        KeyCase{"LeftArrowHasNoCharacters", IBUS_KEY_Left, 0, down(VupaKey::Left, 0, {})},
        KeyCase{"FunctionKey", IBUS_KEY_F5, 0, down(96, 0, {})},
        KeyCase{"VietnameseKeyval", 0x1001EA1, 0, down(0, 0, "ạ")},
        KeyCase{"Latin1Keyval", IBUS_KEY_eacute, 0, down(0, 0, "é")},
        KeyCase{"UnknownKeyHasNothing", IBUS_KEY_AudioPlay, 0, down(0, 0, {})},
        KeyCase{"ReleaseNeverPassed", IBUS_KEY_a, IBUS_RELEASE_MASK, std::nullopt},
        KeyCase{"ShiftAlone", IBUS_KEY_Shift_L, 0, std::nullopt},
        KeyCase{"ControlAloneHeld", IBUS_KEY_Control_R, IBUS_CONTROL_MASK, std::nullopt},
        KeyCase{"CapsLockKey", IBUS_KEY_Caps_Lock, 0, std::nullopt},
        KeyCase{"AltGrLevel3", IBUS_KEY_ISO_Level3_Shift, 0, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
