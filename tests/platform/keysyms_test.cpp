/*
 * Checks the key translation helpers. parseAccelerator turns accelerator text into an Accelerator
 * of a key code and VupaMod flags, or nothing; keyCodeForKeysym maps keysyms to key codes;
 * isModifierKeysym recognises modifier and lock keys; and modsFromKeyState keeps only four
 * modifier bits of a state word. Each table is run row by row, and failing keysyms are printed in
 * hex.
 */
#include "platform/keysyms.h"

#include <gtest/gtest.h>

#include "platform/key_event.h"

namespace zelvan {
namespace {

// Short aliases for the four VupaMod flags used in the expected values.
constexpr std::uint32_t Ctl = VupaMod::Control, Opt = VupaMod::Option, Sft = VupaMod::Shift,
                        Cmd = VupaMod::Command;

struct AccelCase {
  const char *name;
  const char *text;
  std::optional<Accelerator> expected;
};
// Prints the case name so failure messages and test names stay readable.
void PrintTo(const AccelCase &c, std::ostream *out) {
  *out << c.name;
}

class Accelerators : public ::testing::TestWithParam<AccelCase> {};

TEST_P(Accelerators, ParseToKeyCodesAndFlags) {
  EXPECT_EQ(parseAccelerator(GetParam().text), GetParam().expected);
}

// Super maps to Cmd, Primary and Control to Ctl, and Alt to Opt, and modifier names match in any
// letter case. The text "disabled", empty text, a key without a code, an unknown modifier or an
// unclosed bracket each give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Texts, Accelerators,
    ::testing::Values(AccelCase{"SuperSpace", "<Super>space", Accelerator{49, Cmd}},
                      AccelCase{"PrimaryIsControl", "<Primary><Alt>t", Accelerator{17, Ctl | Opt}},
                      AccelCase{"CaseOfModifiers", "<CONTROL><shift>Q", Accelerator{12, Ctl | Sft}},
                      AccelCase{"FunctionKey", "<Alt>F4", Accelerator{118, Opt}},
                      AccelCase{"NamedPunctuation", "<Control>comma", Accelerator{43, Ctl}},
                      AccelCase{"Disabled", "disabled", std::nullopt},
                      AccelCase{"Empty", "", std::nullopt},
                      AccelCase{"NoCode", "XF86AudioMute", std::nullopt},
                      AccelCase{"UnknownModifier", "<Hyper>a", std::nullopt},
                      AccelCase{"Unclosed", "<Control", std::nullopt}),
    [](const auto &info) { return info.param.name; });

TEST(Keysyms, MapToTheNeutralKeyCodes) {
  struct Row {
    std::uint32_t keysym;
    std::optional<std::uint16_t> code;
  };
  // Lower and upper case of a letter share one code, as 'y' and 'Y' both give 16; the last row has
  // no code at all.
  for (const Row &row : {Row{'y', 16}, Row{'Y', 16}, Row{'0', 29}, Row{'!', 18}, Row{0xff08, 51},
                         Row{0xff0d, 36}, Row{0xff8d, 76}, Row{0xff51, 123}, Row{0xffff, 117},
                         Row{0xffc9, 111}, Row{0x1ea1, std::nullopt}}) {
    EXPECT_EQ(keyCodeForKeysym(row.keysym), row.code) << std::hex << row.keysym;
  }
}

TEST(Keysyms, ModifierAndLockKeysAloneAreKnownToTheirBounds) {
  // The first list holds the bounds that count as modifiers and the second holds the values just
  // outside them: 0xffe1 and 0xffee are in, while 0xffe0 and 0xffef are out.
  for (std::uint32_t keysym : {0xffe1u, 0xffeeu, 0xfe01u, 0xfe03u, 0xfe0fu, 0xff7eu, 0xff7fu}) {
    EXPECT_TRUE(isModifierKeysym(keysym)) << std::hex << keysym;
  }
  for (std::uint32_t keysym : {0xffe0u, 0xffefu, 0xfe00u, 0xfe10u, 0xff0du, 0x61u, 0xfe20u}) {
    EXPECT_FALSE(isModifierKeysym(keysym)) << std::hex << keysym;
  }
}

TEST(Keysyms, ModifierStatesKeepOnlyTheFourModifiers) {
  // Bits 1, 4 and 30 are dropped entirely, so a state holding only them gives 0.
  constexpr std::uint32_t Lock = 1u << 1, Mod2NumLock = 1u << 4, Release = 1u << 30;
  EXPECT_EQ(modsFromKeyState(Lock | Mod2NumLock | Release), 0u);
  EXPECT_EQ(modsFromKeyState(1u | 4u | 8u | (1u << 6)), Sft | Ctl | Opt | Cmd);
  // Bit 26 alone also gives Command, in addition to bit 6 above.
  EXPECT_EQ(modsFromKeyState(1u << 26), Cmd);
}

}  // namespace
}  // namespace zelvan
