/*
 * Unit tests for the pad's parts. They cover the editable field (caret moves and deletions across
 * surrogate pairs and lines, and marked text), the mapping of terminal characters and curses key
 * codes to key events or pad commands, and a script typer and menu driven through a whole
 * `PadApp`. Field cases are written as text with "|" for the caret, and two helpers turn that text
 * into a field and back. Script tests install in-memory settings and a per-process learned-data
 * path before each test, and reset the settings afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>

#include "frontends/pad/app.h"
#include "frontends/pad/keys.h"
#include "frontends/pad/script.h"
#include "host/learn.h"
#include "host/settings.h"
#include "platform/defaults.h"
#include "platform/json_file_defaults.h"
#include "platform/utf.h"

// Only the key names of curses, none of its function macros.
#define NCURSES_NOMACROS
#include <curses.h>

namespace zelvan::pad {
namespace {

// The pad's field, edited as an application edits its text. "|" marks the caret.
struct FieldCase {
  const char *name;
  const char *before;
  // The edit under test is a member-function pointer, called through `.*` on the prepared field.
  void (PadField::*edit)();
  const char *after;
};
// Lets googletest print a parameter by its case name instead of dumping its bytes.
void PrintTo(const FieldCase &c, std::ostream *out) {
  *out << c.name;
}

// The marked text must hold a "|". The function types the whole text, then steps left once per
// Unicode scalar after the bar. For "a😀|b" it steps left once, over "b", so the caret sits at the
// bar. It counts scalars because left steps over a whole surrogate pair, as the
// LeftOverSurrogatePair case shows.
PadField fieldWithCaret(const std::string &marked) {
  PadField field;
  auto bar = marked.find('|');
  field.type(marked.substr(0, bar));
  std::string rest = marked.substr(bar + 1);
  field.type(rest);
  for (auto n = toScalars(rest).size(); n > 0; --n) field.left();
  return field;
}

// The caret is an offset in UTF-16 units, so the bar goes into the UTF-16 text before converting
// back. For "a😀b", a caret of 3 lands after the pair.
std::string withCaret(PadField &field) {
  std::u16string units = field.units();
  units.insert(static_cast<std::size_t>(field.caret()), u"|");
  return fromUtf16(units);
}

class FieldEdits : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEdits, MoveAndDeleteByCharacter) {
  PadField field = fieldWithCaret(GetParam().before);
  (field.*GetParam().edit)();
  EXPECT_EQ(withCaret(field), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEdits,
    ::testing::Values(FieldCase{"BackspaceWholeSurrogatePair", "a😀|b", &PadField::backspace, "a|b"},
                      FieldCase{"BackspaceAtStart", "|ab", &PadField::backspace, "|ab"},
                      FieldCase{"DeleteForward", "a|😀b", &PadField::deleteForward, "a|b"},
                      FieldCase{"LeftOverSurrogatePair", "a😀|", &PadField::left, "a|😀"},
                      FieldCase{"RightAtEnd", "ab|", &PadField::right, "ab|"},
                      FieldCase{"HomeOfSecondLine", "ab\ncd|e", &PadField::home, "ab\n|cde"},
                      FieldCase{"EndOfFirstLine", "a|b\ncd", &PadField::end, "ab|\ncd"},
                      FieldCase{"UpKeepsTheColumn", "abc\nde|f", &PadField::up, "ab|c\ndef"},
                      FieldCase{"UpToAShorterLine", "a\nbcd|", &PadField::up, "a|\nbcd"},
                      FieldCase{"UpFromFirstLine", "ab|c", &PadField::up, "|abc"},
                      FieldCase{"DownKeepsTheColumn", "ti|ếng\nviệt", &PadField::down,
                                "tiếng\nvi|ệt"},
                      FieldCase{"DownFromLastLine", "a|bc", &PadField::down, "abc|"}),
    [](const auto &info) { return info.param.name; });

TEST(PadField, MarkedTextIsReplacedByTheNextInsertion) {
  PadField field;
  field.type("xin ");
  field.setMarkedText("chà", {3, 0}, VupaRange::none());
  // "xin " is 4 units and "chà" is 3, so the marked text starts at 4 with length 3.
  EXPECT_EQ(field.markedRange(), (VupaRange{4, 3}));
  EXPECT_EQ(field.substring({0, 3}), "xin");
  // The text is 7 units long, so a range from 5 of length 3 ends past it and gives no substring.
  EXPECT_EQ(field.substring({5, 3}), std::nullopt);
  // Inserting with no range replaces the marked text and clears the mark.
  field.insertText("chào ", VupaRange::none());
  EXPECT_EQ(withCaret(field), "xin chào |");
  EXPECT_FALSE(field.markedRange().found());
  field.insertText("z", {5, 50});  // a range outside the text changes nothing
  EXPECT_EQ(withCaret(field), "xin chào |");
}

struct KeyCase {
  const char *name;
  char32_t character;
  PadCommand command;
  std::uint16_t keyCode;
  std::uint32_t mods;
};
void PrintTo(const KeyCase &c, std::ostream *out) {
  *out << c.name;
}

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, BecomeEventsOrPadCommands) {
  PadInput input = inputForCharacter(GetParam().character);
  EXPECT_EQ(input.command, GetParam().command);
  // Only key commands carry an event, so for quit and similar commands the key code and modifiers
  // in the case are not checked.
  if (input.command != PadCommand::key) return;
  EXPECT_EQ(input.event.keyCode, GetParam().keyCode);
  EXPECT_EQ(input.event.mods, GetParam().mods);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalKeys,
    ::testing::Values(KeyCase{"Letter", U'a', PadCommand::key, 0, 0},
                      KeyCase{"CapitalHasShift", U'T', PadCommand::key, 17, VupaMod::Shift},
                      KeyCase{"Vietnamese", U'ệ', PadCommand::key, 0, 0},
                      // U+FF51 is also the keysym of Left; as a character it is no arrow.
                      KeyCase{"FullwidthIsNoArrow", 0xFF51, PadCommand::key, 0, 0},
                      KeyCase{"ControlC", 3, PadCommand::quit, 0, 0},
                      KeyCase{"ControlA", 1, PadCommand::key, 0, VupaMod::Control},
                      KeyCase{"ControlSpace", 0, PadCommand::key, VupaKey::Space,
                              VupaMod::Control | VupaMod::Shift},
                      KeyCase{"Backspace", 127, PadCommand::key, VupaKey::Delete, 0},
                      KeyCase{"Enter", U'\r', PadCommand::key, VupaKey::Return, 0}),
    [](const auto &info) { return info.param.name; });

// Each curses key becomes a key-down with the platform's key code and the character string listed
// in its row. F2 opens the menu, and a function key with no mapping, such as F5, is ignored.
TEST(TerminalKeys, FunctionKeysAreThePlatformsKeysWithTheirCharacters) {
  struct Row {
    int curses;
    std::uint16_t keyCode;
    const char *characters;
  };
  for (const Row &row :
       {Row{KEY_UP, VupaKey::Up, "\uF700"}, Row{KEY_LEFT, VupaKey::Left, "\uF702"},
        Row{KEY_DC, VupaKey::ForwardDelete, "\uF728"}, Row{KEY_NPAGE, VupaKey::PageDown, "\uF72D"},
        Row{KEY_BACKSPACE, VupaKey::Delete, "\x7F"},
        Row{KEY_ENTER, VupaKey::KeypadEnter, "\x03"}}) {
    PadInput input = inputForKeyCode(row.curses);
    ASSERT_EQ(input.command, PadCommand::key) << row.curses;
    EXPECT_EQ(input.event, VupaKeyEvent::keyDown(row.keyCode, 0, row.characters)) << row.curses;
  }
  EXPECT_EQ(inputForKeyCode(KEY_F(2)).command, PadCommand::menu);
  EXPECT_EQ(inputForKeyCode(KEY_F(5)).command, PadCommand::ignore);
}

// Standard input typed through the whole pad, as the script mode does.
class ScriptTest : public ::testing::Test {
 protected:
  // The in-memory store goes in before the defaults are registered, so registering and any menu
  // change never reach a real settings file. Learned data is sent to a temporary folder.
  ScriptTest() {
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    VupaSettingsStore::registerDefaults();
    VupaLearn::setPath(learnFolder / "user.tsv");
  }
  // A fresh store keeps settings a test changed from carrying into the next test. The learned-data
  // folder is deleted too.
  ~ScriptTest() override {
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    std::filesystem::remove_all(learnFolder);
  }
  // The process id in the name keeps test processes running at the same time from sharing one
  // file.
  const std::filesystem::path learnFolder =
      std::filesystem::path(::testing::TempDir()) / ("zelvan-pad-" + std::to_string(getpid()));
  PadApp app;
  // The typer is built from `app`. Members start in declaration order, so `app` exists first.
  ScriptTyper typer{app};
};

TEST_F(ScriptTest, CharactersSplitAcrossReadsAreTypedWhole) {
  const std::string input = "tieengs vieetj\nddi ";
  // Each byte is fed alone, so each Telex sequence is split across reads. Every feed must report
  // no error.
  for (char byte : input) ASSERT_EQ(typer.feed(std::string(1, byte)), std::nullopt);
  EXPECT_EQ(typer.end(), std::nullopt);
  app.finish();
  EXPECT_EQ(app.field().text(), "tiếng việt\nđi ");
}

TEST_F(ScriptTest, InputThatIsNotUtf8IsRefusedWithItsPosition) {
  EXPECT_EQ(typer.feed("ab\xC3"), std::nullopt);
  // Positions count across feeds: "ab" is bytes 0 and 1, and "\xC3\xA9" is bytes 2 and 3,
  // completed in the second feed. That makes "\xFF" byte 4.
  EXPECT_EQ(typer.feed("\xA9\xFF"), "standard input is not UTF-8 at byte 4");
  ScriptTyper cut(app);
  EXPECT_EQ(cut.feed("x\xE1\xBB"), std::nullopt);
  // The unfinished character starts at byte 1, after "x", and the position named is that first
  // byte.
  EXPECT_EQ(cut.end(), "standard input ends inside a character at byte 1");
  ScriptTyper overlong(app);  // no byte can complete it
  // After "\xE0", the byte "\x80" is refused at once, without waiting for more input, and the
  // position given is where the character started.
  EXPECT_EQ(overlong.feed("\xE0\x80"), "standard input is not UTF-8 at byte 0");
}

TEST_F(ScriptTest, ANulByteIsRefusedWithItsPositionAndSwitchesNothing) {
  EXPECT_EQ(typer.feed("ab"), std::nullopt);
  // "ab" is bytes 0 and 1 and "c" is byte 2, so the NUL is byte 3.
  EXPECT_EQ(typer.feed(std::string("c\0d", 3)), "standard input holds a NUL byte at byte 3");
  // A NUL would otherwise read as Control+Shift+Space (see the ControlSpace case). The test checks
  // that no setting changed and that nothing was stored.
  EXPECT_TRUE(VupaSettingsStore::current().viEnabled);
  EXPECT_FALSE(Defaults::standard().isStored("viEnabled"));
}

TEST_F(ScriptTest, MenuChangesTheSettingAndShowsItsCheckMark) {
  app.apply({PadCommand::menu, {}});
  ASSERT_TRUE(app.menuOpen());
  const PadInput down{PadCommand::key, VupaKeyEvent::keyDown(VupaKey::Down, 0, "\uF701")};
  // Seven Down presses from the first item reach the shorthand toggle in the current menu order,
  // so reordering the menu breaks this count.
  for (int i = 0; i < 7; ++i) app.apply(down);
  EXPECT_EQ(app.menu().items[app.menuSelection()].action, VupaMenuAction::toggleShorthand);
  app.apply(inputForCharacter(U'\r'));
  EXPECT_TRUE(VupaSettingsStore::current().shorthand);
  EXPECT_TRUE(app.menu().items[app.menuSelection()].checked);
}

TEST_F(ScriptTest, AMenuChangeThatCannotBeSavedSaysSo) {
  std::filesystem::create_directories(learnFolder);
  // A plain file named where the settings folder must be created makes the JSON store's save fail.
  std::ofstream(learnFolder / "zelvan") << "a file where the settings folder should be";
  Defaults::setStandard(std::make_shared<JsonFileDefaults>(learnFolder / "zelvan" / "s.json"));
  VupaSettingsStore::registerDefaults();
  app.apply({PadCommand::menu, {}});
  // Choosing Telex again, the first item, writes the settings once more, and that write fails.
  app.apply(inputForCharacter(U'\r'));  // Telex, the first item: saved again, and it cannot be
  EXPECT_EQ(app.status(), "Không lưu được cài đặt (chỉ giữ đến khi thoát)");
  // With the blocking file gone, the next save succeeds and the failure message leaves the status
  // line.
  std::filesystem::remove(learnFolder / "zelvan");
  app.apply(inputForCharacter(U'\r'));
  EXPECT_EQ(app.status().find("Không lưu"), std::string::npos);
}

}  // namespace
}  // namespace zelvan::pad
