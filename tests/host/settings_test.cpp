/*
 * Checks the settings store against the defaults and post counter that HostTest provides. It
 * covers the options a fresh user starts with, how the settings flags map to engine option bits,
 * and that an update writes every key and posts each time. It also checks that stored values of
 * the wrong kind or outside the allowed choices read back as defaults, and that the translation
 * keys are read straight from the store.
 */
#include "host/settings.h"

#include <functional>

#include "host_fixture.h"

namespace zelvan {
namespace {

using namespace VupaSettingsStore;

// These are the keys that every call to updateSettings must leave stored, whether or not anything
// changed.
const char *const kTenKeys[] = {"method.vni", "opt.autoLang", "opt.spell",       "opt.oldTone",
                                "viEnabled",  "opt.learn",    "opt.updateCheck", "opt.shorthand",
                                "opt.punct",  "opt.suggest"};

using SettingsTest = HostTest;

// A fresh store gives the default VupaSettings, method 0, and option bits 211 for a field that is
// not secure.
TEST_F(SettingsTest, AFreshUserTypesTelexWithTheDefaultOptions) {
  EXPECT_EQ(current(), VupaSettings{});
  EXPECT_EQ(engineMethod(current()), 0);
  EXPECT_EQ(engineOptions(current(), false), 211u);
  EXPECT_EQ(mtMy(), "vi");
  EXPECT_EQ(mtOther(), "en");
  EXPECT_FALSE(trAuto());
  EXPECT_EQ(trAutoDelay(), 0.35);
}

// `change` edits a default VupaSettings before the mapping is applied. `secure` is passed to
// engineOptions as its second argument.
struct OptionsCase {
  const char *name;
  std::function<void(VupaSettings &)> change;
  bool secure;
  unsigned expected;
};
void PrintTo(const OptionsCase &c, std::ostream *out) {
  *out << c.name;
}

// This needs no host fixture, because engineOptions is given the settings value directly rather
// than reading the store.
class EngineOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(EngineOptions, MapTheFlagsToTheEngineBits) {
  VupaSettings settings;
  GetParam().change(settings);
  EXPECT_EQ(engineOptions(settings, GetParam().secure), GetParam().expected);
}

// The expected values differ by single bits. 219 is 211 plus 8 when Vietnamese is off, and 195 is
// 211 minus 16 on a secure field. 247 is 211 plus 36 when oldTone and shorthand are also set. With
// every flag false only the 8 is left, the same bit that VietnameseOff adds.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineOptions,
    ::testing::Values(
        OptionsCase{"Defaults", [](VupaSettings &) {}, false, 211},
        OptionsCase{"VietnameseOff", [](VupaSettings &s) { s.viEnabled = false; }, false, 219},
        OptionsCase{"SecureInputStopsLearning", [](VupaSettings &) {}, true, 195},
        OptionsCase{"EverythingOn", [](VupaSettings &s) { s.oldTone = s.shorthand = true; }, false,
                    255 - 8},
        OptionsCase{"EverythingOff",
                    [](VupaSettings &s) {
                      // This assigns all ten flags by position, so no flag keeps its default.
                      s = {false, false, false, false, false, false, false, false, false, false};
                    },
                    false, 8}),
    [](const auto &info) { return info.param.name; });

// `settingsPosts` counts one post per update, including the first one, whose change does nothing.
TEST_F(SettingsTest, UpdateSavesAllTenKeysAndPostsEvenWithoutAChange) {
  EXPECT_TRUE(updateSettings([](VupaSettings &) {}));
  for (const char *key : kTenKeys) EXPECT_TRUE(defaults->isStored(key)) << key;
  EXPECT_EQ(settingsPosts, 1);

  // Turning on `vni` switches the engine method from 0 to 1.
  updateSettings([](VupaSettings &s) { s.vni = true; });
  EXPECT_TRUE(current().vni);
  EXPECT_EQ(engineMethod(current()), 1);
  EXPECT_EQ(settingsPosts, 2);
}

// The string "no" under a flag key is ignored, so spell keeps its default of true. The integer 0
// counts as a flag and turns learning off.
TEST_F(SettingsTest, AValueOfTheWrongKindReadsAsItsDefault) {
  defaults->setString("opt.spell", "no");
  defaults->setInt("opt.learn", 0);  // a number is read as a flag
  EXPECT_TRUE(current().spell);
  EXPECT_FALSE(current().learn);
}

struct DelayCase {
  const char *name;
  std::function<void(Defaults &)> store;
  double expected;
};
void PrintTo(const DelayCase &c, std::ostream *out) {
  *out << c.name;
}

class AutoDelay : public HostTest, public ::testing::WithParamInterface<DelayCase> {};

// Only 0.2 and 0.6 are taken as stored. Any other number, such as 0.5, falls back to 0.35, and so
// does the string "0.6".
TEST_P(AutoDelay, ReadsOnlyTheThreeChoices) {
  GetParam().store(*defaults);
  EXPECT_EQ(trAutoDelay(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoDelay,
    ::testing::Values(
        DelayCase{"Missing", [](Defaults &) {}, 0.35},
        DelayCase{"Short", [](Defaults &d) { d.setDouble("tr.autoDelay", 0.2); }, 0.2},
        DelayCase{"Long", [](Defaults &d) { d.setDouble("tr.autoDelay", 0.6); }, 0.6},
        DelayCase{"Other", [](Defaults &d) { d.setDouble("tr.autoDelay", 0.5); }, 0.35},
        DelayCase{"Text", [](Defaults &d) { d.setString("tr.autoDelay", "0.6"); }, 0.35}),
    [](const auto &info) { return info.param.name; });

// `mt.my` is written straight into the store after the setters run, yet mtMy returns it. The
// getters read the store on each call rather than a copy taken earlier.
TEST_F(SettingsTest, TranslationKeysAreWrittenAsGiven) {
  setMtOther("fr");
  setTrAuto(true);
  setTrAutoDelay(0.6);
  defaults->setString("mt.my", "de");  // set from outside the program
  EXPECT_EQ(mtOther(), "fr");
  EXPECT_TRUE(trAuto());
  EXPECT_EQ(trAutoDelay(), 0.6);
  EXPECT_EQ(mtMy(), "de");
}

}  // namespace
}  // namespace zelvan
