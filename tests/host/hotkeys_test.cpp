/*
 * Tests the hotkey functions against the host fixture's in-memory defaults. It covers each
 * action's default shortcut with its stored and displayed forms, and how a stored value equal to
 * the default is removed. The text form is parsed strictly, and garbage that is stored falls back
 * to the default. It checks display names, matching that needs the exact modifiers, and recording,
 * which answers a conflict with a message or stores the key. The fixture's hotkeysPosts counts the
 * change notifications.
 */
#include "host/hotkeys.h"

#include "host_fixture.h"
#include "platform/probes.h"

namespace zelvan {
namespace {

using namespace VupaHotkeys;
// Short names for the modifier flags, combined with | as bit masks.
constexpr std::uint32_t Ctl = VupaMod::Control, Opt = VupaMod::Option, Sft = VupaMod::Shift,
                        Cmd = VupaMod::Command;

using HotkeysTest = HostTest;

TEST_F(HotkeysTest, DefaultsAndTheirForms) {
  struct Row {
    Action action;
    const char *key, *text, *display;
  };
  // The text form is comma-separated modifier names, a colon and the key code; the display name
  // joins modifiers and key name with plus signs, key 16 showing as Y.
  for (const Row &row :
       {Row{Action::translate, "hotkey.translate", "control,option:16", "Control+Option+Y"},
        Row{Action::voice, "hotkey.voice", "control,option:9", "Control+Option+V"},
        Row{Action::undo, "hotkey.undo", "control,option:6", "Control+Option+Z"}}) {
    EXPECT_EQ(defaultsKey(row.action), row.key);
    EXPECT_EQ(hotkey(row.action), defaultHotkey(row.action));
    EXPECT_EQ(textForm(hotkey(row.action)), row.text);
    EXPECT_EQ(displayName(hotkey(row.action)), row.display);
  }
}

TEST_F(HotkeysTest, StoringTheDefaultRemovesTheStoredValue) {
  setHotkey(Action::translate, {40, Ctl | Cmd}, false);
  // A value other than the default is stored in text form: key 40 with Control and Command gives
  // control,command:40.
  EXPECT_EQ(defaults->getString("hotkey.translate"), "control,command:40");
  EXPECT_EQ(hotkey(Action::translate), (VupaHotkey{40, Ctl | Cmd}));
  // Storing the default removes the stored key instead of writing it.
  setHotkey(Action::translate, defaultHotkey(Action::translate), false);
  EXPECT_FALSE(defaults->isStored("hotkey.translate"));
  setHotkey(Action::voice, {40, Ctl}, true);  // reset ignores the hotkey given
  EXPECT_FALSE(defaults->isStored("hotkey.voice"));
  // Each of the three calls posts hotkeysChanged, the store of the default and the reset included.
  EXPECT_EQ(hotkeysPosts, 3);
}

struct ParseCase {
  const char *name;
  const char *text;
  std::optional<VupaHotkey> expected;
};
void PrintTo(const ParseCase &c, std::ostream *out) {
  *out << c.name;
}

class Parse : public HostTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(Parse, AcceptsOnlyWellFormedShortcutsAndStoredGarbageGivesTheDefault) {
  const auto &c = GetParam();
  EXPECT_EQ(parse(c.text), c.expected);
  // Stored text that does not parse makes hotkey() give the action's default, as value_or
  // expresses.
  defaults->setString("hotkey.undo", c.text);
  EXPECT_EQ(hotkey(Action::undo), c.expected.value_or(defaultHotkey(Action::undo)));
}

// Modifier order is free and empty tokens drop out, but names must be lowercase, the key plain
// unsigned digits with no space and one colon, and the code in the parser's table, which refuses
// 48 though it displays as Tab; 65552 is 65536 plus 16, too wide.
INSTANTIATE_TEST_SUITE_P(
    Texts, Parse,
    ::testing::Values(ParseCase{"Standard", "control,option:16", VupaHotkey{16, Ctl | Opt}},
                      ParseCase{"AnyOrder", "option,control:16", VupaHotkey{16, Ctl | Opt}},
                      ParseCase{"EmptyTokensDropped", ",shift,,command,:0",
                                VupaHotkey{0, Sft | Cmd}},
                      ParseCase{"NoModifiers", ":16", VupaHotkey{16, 0}},
                      ParseCase{"UnknownToken", "control,alt:16", std::nullopt},
                      ParseCase{"TokenCase", "Control:16", std::nullopt},
                      ParseCase{"KeyNotInTable", "control:999", std::nullopt},
                      ParseCase{"TabNotInTable", "control:48", std::nullopt},
                      ParseCase{"Beyond16Bits", "control:65552", std::nullopt},
                      ParseCase{"Signed", "control:+16", std::nullopt},
                      ParseCase{"Spaced", "control: 16", std::nullopt},
                      ParseCase{"NoKey", "control:", std::nullopt},
                      ParseCase{"NoColon", "control", std::nullopt},
                      ParseCase{"TwoColons", "control:16:1", std::nullopt}),
    [](const auto &info) { return info.param.name; });

TEST(HotkeyDisplay, PartsFollowTheModifierOrderAndKeyNames) {
  // Modifiers come out as Control, Option, Shift, Command whatever order the mask was built in; a
  // code with no name, such as 200, shows as a question mark.
  EXPECT_EQ(displayParts({16, Cmd | Sft | Opt | Ctl}),
            (std::vector<std::string>{"Control", "Option", "Shift", "Command", "Y"}));
  EXPECT_EQ(displayName({43, Cmd}), "Command+,");
  EXPECT_EQ(displayName({48, Ctl}), "Control+Tab");
  EXPECT_EQ(displayName({200, 0}), "?");
}

TEST(HotkeyMatch, NeedsAKeyDownWithExactlyTheSameModifiers) {
  const VupaHotkey y{16, Ctl | Opt};
  EXPECT_TRUE(matches(VupaKeyEvent::keyDown(16, Ctl | Opt, "y"), y));
  // The 0x10000 bit is ignored when matching, while an extra Shift or a missing Option makes the
  // match fail.
  EXPECT_TRUE(matches(VupaKeyEvent{true, 16, Ctl | Opt | 0x10000, "y"}, y));  // Caps Lock
  EXPECT_FALSE(matches(VupaKeyEvent::keyDown(16, Ctl | Opt | Sft, "Y"), y));
  EXPECT_FALSE(matches(VupaKeyEvent::keyDown(16, Ctl, "y"), y));
  EXPECT_FALSE(matches(VupaKeyEvent::keyDown(9, Ctl | Opt, "v"), y));
  // A mouse event never matches, even against key code 0 with the same modifiers.
  EXPECT_FALSE(matches(VupaKeyEvent::mouseDown(Ctl | Opt), VupaHotkey{0, Ctl | Opt}));
}

struct RecordCase {
  const char *name;
  std::uint16_t keyCode;
  std::uint32_t mods;
  const char *message;
  VupaHotkey resulting;  // the translate hotkey afterwards
};
void PrintTo(const RecordCase &c, std::ostream *out) {
  *out << c.name;
}

class Record : public HostTest, public ::testing::WithParamInterface<RecordCase> {};

// Recording for the translate action, which starts as Control+Command+K.
TEST_P(Record, AnswersTheConflictOrStoresTheShortcut) {
  // Scoped replaces the system shortcut list for this test only, with the one desktop shortcut the
  // Desktop case runs into.
  Replaceable<std::vector<SystemShortcut>()>::Scoped desktop(systemShortcutsSource(), [] {
    return std::vector<SystemShortcut>{{14, Ctl | Opt | 0x1, "mở thư"}};
  });
  // Every case starts from this hotkey rather than the default, so a Delete that restores the
  // default shows.
  setHotkey(Action::translate, {40, Ctl | Cmd}, false);
  const auto &c = GetParam();
  EXPECT_EQ(recordKey(Action::translate, c.keyCode, c.mods), c.message);
  EXPECT_EQ(hotkey(Action::translate), c.resulting);
}

const VupaHotkey kBefore{40, Ctl | Cmd};
// A refusal returns its message and keeps kBefore; an acceptance returns an empty message and
// stores the key without the 0x10000 bit; 51 with no modifiers restores Control+Option+Y, and 53
// returns empty and keeps kBefore.
INSTANTIATE_TEST_SUITE_P(
    Keys, Record,
    ::testing::Values(
        RecordCase{"Reserved", 49, Ctl | Opt,
                   "Control+Option+Space trùng phím tắt của máy (bộ gõ kế tiếp).", kBefore},
        RecordCase{"ApplicationCopy", 8, Ctl, "Control+C trùng phím tắt của máy (sao chép).",
                   kBefore},
        RecordCase{"Desktop", 14, Ctl | Opt, "Control+Option+E trùng phím tắt của máy (mở thư).",
                   kBefore},
        RecordCase{"NoControlOptionCommand", 0, Sft,
                   "Cần có Control, Option hoặc Command, để không chặn phím gõ thường.", kBefore},
        RecordCase{"KeyWithoutAName", 48, Ctl, "Phím này không dùng làm phím tắt được.", kBefore},
        RecordCase{"TakenByVoice", 9, Ctl | Opt, "Control+Option+V đang dùng cho «Nói thành chữ».",
                   kBefore},
        RecordCase{"Accepted", 17, Opt | Cmd | 0x10000, "", VupaHotkey{17, Opt | Cmd}},
        RecordCase{"DeleteRestoresTheDefault", 51, 0, "", VupaHotkey{16, Ctl | Opt}},
        RecordCase{"EscapeKeepsIt", 53, 0, "", kBefore}),
    [](const auto &info) { return info.param.name; });

}  // namespace
}  // namespace zelvan
