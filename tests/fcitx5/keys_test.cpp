// Key events as fcitx5 passes them on, turned into the session's key events.
#include <gtest/gtest.h>

#include "frontends/fcitx5/keys.h"

namespace zelvan {
namespace {

struct KeyCase {
  const char *name;
  std::uint32_t keysym;
  std::uint32_t states;
  bool isRelease;
  // An empty expectation means keyEventFromFcitx gives the session no event for the key.
  std::optional<VupaKeyEvent> expected;
};

// Lets gtest name a failing case by its name field.
void PrintTo(const KeyCase &k, std::ostream *out) {
  *out << k.name;
}

class FcitxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FcitxKeys, BecomeTheSessionsEvents) {
  const KeyCase &k = GetParam();
  EXPECT_EQ(keyEventFromFcitx(k.keysym, k.states, k.isRelease), k.expected);
}

// State bits as fcitx5 passes them: the same positions as KeyState in field_client.h, plus
// CapsLock.
constexpr std::uint32_t kShift = 1 << 0, kCapsLock = 1 << 1, kControl = 1 << 2, kAlt = 1 << 3;

// CapsLock never reaches the modifiers, and Alt becomes Option. A Unicode keysym such as
// 0x01001ea1 carries its character "ạ". BackSpace and Return carry "\b" and "\r", and Left has a
// key but no text. A release or a lone Shift produces nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, FcitxKeys,
    ::testing::Values(
        KeyCase{"Letter", 'a', 0, false, VupaKeyEvent::keyDown(0, 0, "a")},
        KeyCase{"ShiftedLetter", 'A', kShift, false, VupaKeyEvent::keyDown(0, VupaMod::Shift, "A")},
        KeyCase{"CapsLockIsDropped", 'A', kCapsLock, false, VupaKeyEvent::keyDown(0, 0, "A")},
        KeyCase{"VietnameseLetterKeysym", 0x01001ea1, 0, false, VupaKeyEvent::keyDown(0, 0, "ạ")},
        KeyCase{"ControlShiftSpace", ' ', kControl | kShift, false,
                VupaKeyEvent::keyDown(VupaKey::Space, VupaMod::Control | VupaMod::Shift, " ")},
        KeyCase{"AltF", 'f', kAlt, false, VupaKeyEvent::keyDown(3, VupaMod::Option, "f")},
        KeyCase{"BackSpace", 0xff08, 0, false, VupaKeyEvent::keyDown(VupaKey::Delete, 0, "\b")},
        KeyCase{"Return", 0xff0d, 0, false, VupaKeyEvent::keyDown(VupaKey::Return, 0, "\r")},
        KeyCase{"LeftArrowHasNoCharacter", 0xff51, 0, false,
                VupaKeyEvent::keyDown(VupaKey::Left, 0, std::nullopt)},
        KeyCase{"ReleaseIsNotSeen", 'a', 0, true, std::nullopt},
        KeyCase{"ShiftAloneIsNotSeen", 0xffe1, 0, false, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
