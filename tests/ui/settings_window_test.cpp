// The settings window driven through its controls, against a real settings file.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <thread>

#include "host/hotkeys.h"
#include "host/settings.h"
#include "platform/app_id.h"
#include "platform/json_file_defaults.h"
#include "platform/notification_center.h"
#include "platform/probes.h"
#include "ui/hotkey_button.h"
#include "ui/kit_buttons.h"
#include "ui/kit_views.h"
#include "ui/settings_window.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

using Action = VupaHotkeys::Action;

// Builds a settings window over fakes that record calls. The base constructor has already
// installed the temporary settings file as the process's settings, so the window reads and writes
// that file.
class SettingsWindowTest : public SettingsFileFixture {
 protected:
  SettingsWindowTest() {
    // All members with initialisers, including the replaced desktop shortcuts, are set before this
    // body runs, so the window sees the fakes when it is built and opened.
    window = std::make_unique<VupaSettingsWindow>(VupaSettingsServices{
        learned, voice, jobs, updates, access, "0.1.0", "https://zelvan.example"});
    // Replaces the confirmation dialog. Each ask is counted and answered with `confirmAnswer`,
    // which starts false, so a clear is refused until a test sets it.
    window->confirmClear = [this] {
      ++confirmations;
      return confirmAnswer;
    };
    // `settle` after `open` lets queued work run, so the first checks see a filled-in window.
    window->open();
    settle();
  }
  // Finds a control by object name. A missing one records a failure and yields null.
  template <typename T>
  T *get(const char *name) {
    return child<T>(*window, name);
  }
  QString text(const char *label) { return get<QLabel>(label)->text(); }
  // `isVisibleTo` checks only the widget's own and its parents' visibility up to the window, so
  // the answer does not depend on the offscreen platform really showing anything.
  bool shown(const char *name) { return get<QWidget>(name)->isVisibleTo(window.get()); }

  std::shared_ptr<FakeLearned> learned = std::make_shared<FakeLearned>();
  std::shared_ptr<FakeVoice> voice = std::make_shared<FakeVoice>();
  std::shared_ptr<FakeJobs> jobs = std::make_shared<FakeJobs>();
  std::shared_ptr<FakeUpdates> updates = std::make_shared<FakeUpdates>();
  std::shared_ptr<FakeAccessibility> access = std::make_shared<FakeAccessibility>();
  // Replaces the desktop's shortcut list with one fixed entry for Control+Option. The "Desktop"
  // recording case expects its description in the refusal message.
  Replaceable<std::vector<SystemShortcut>()>::Scoped desktop{
      systemShortcutsSource(), [] {
        return std::vector<SystemShortcut>{
            {17, VupaMod::Control | VupaMod::Option, "mở cửa sổ dòng lệnh"}};
      }};
  std::unique_ptr<VupaSettingsWindow> window;
  int confirmations = 0;
  bool confirmAnswer = false;
};

// Each switch must start at its registered default, flip on one click, and write the flipped value
// to the file right away. For example, "shorthand" starts off, and one click leaves
// `opt.shorthand` true on disk.
TEST_F(SettingsWindowTest, EverySwitchWritesItsSettingToTheFile) {
  struct Case {
    const char *control;
    const char *key;
    bool defaultValue;
  };
  // The third field must match the default the settings store registers for that key.
  const Case cases[] = {
      {"autoLang", "opt.autoLang", true}, {"spell", "opt.spell", true},
      {"punct", "opt.punct", true},       {"suggest", "opt.suggest", true},
      {"learn", "opt.learn", true},       {"shorthand", "opt.shorthand", false},
      {"oldTone", "opt.oldTone", false},  {"updateCheck", "opt.updateCheck", true},
  };
  for (const Case &c : cases) {
    auto *sw = get<ZVSwitch>(c.control);
    EXPECT_EQ(sw->isChecked(), c.defaultValue) << c.control;
    click(sw);
    // `onDisk` re-reads the file on every call, so this checks the write reached the disk and not
    // only memory.
    EXPECT_EQ(onDisk()[c.key], !c.defaultValue) << c.key;
    EXPECT_EQ(sw->isChecked(), !c.defaultValue) << c.control;
    EXPECT_EQ(sw->accessibleName().isEmpty(), false) << c.control;
  }
  // Every change goes through the store: the untouched flags are written too.
  EXPECT_EQ(onDisk()["viEnabled"], true);
}

// The hint under the method shows an example typed in the chosen method, so it has to change when
// the segment changes.
TEST_F(SettingsWindowTest, MethodSegmentsPickTelexOrVniAndTheHintFollows) {
  EXPECT_TRUE(get<ZVSegment>("telex")->isChecked());
  EXPECT_TRUE(text("methodHint").contains("tieesng vieejt"));
  click(get<ZVSegment>("vni"));
  EXPECT_EQ(onDisk()["method.vni"], true);
  EXPECT_TRUE(get<ZVSegment>("vni")->isChecked());
  EXPECT_FALSE(get<ZVSegment>("telex")->isChecked());
  EXPECT_TRUE(text("methodHint").contains("tie61ng viet65"));
  click(get<ZVSegment>("telex"));
  // Going back to Telex writes false, not a removed key.
  EXPECT_EQ(onDisk()["method.vni"], false);
}

// The delay and permission rows are hidden until automatic translation is on. The permission row
// then depends on `trusted()`, which `FakeAccessibility::ask` turns true, so one click on the
// button hides it.
TEST_F(SettingsWindowTest, AutomaticTranslationShowsItsDelayAndPermissionRows) {
  EXPECT_FALSE(shown("autoDelayRow"));
  EXPECT_FALSE(shown("autoPermRow"));
  click(get<ZVSwitch>("autoTr"));
  EXPECT_EQ(onDisk()["tr.auto"], true);
  EXPECT_TRUE(shown("autoDelayRow"));
  EXPECT_TRUE(shown("autoPermRow"));
  click(get<ZVButton>("autoPermButton"));
  EXPECT_EQ(access->asks, 1);
  EXPECT_FALSE(shown("autoPermRow"));
  click(get<ZVSwitch>("autoTr"));
  EXPECT_EQ(onDisk()["tr.auto"], false);
  // Only the delay row is checked here, because the permission row is already hidden once access
  // was granted.
  EXPECT_FALSE(shown("autoDelayRow"));
}

// The three segments hold 0.2, 0.35 and 0.6 s, and the middle one is picked when nothing is
// stored.
TEST_F(SettingsWindowTest, DelaySegmentsStoreTheirDelayAndShowTheStoredOne) {
  click(get<ZVSwitch>("autoTr"));
  auto segments = get<QWidget>("autoDelay")->findChildren<ZVSegment *>();
  ASSERT_EQ(segments.size(), 3);
  // Built by `texts::delayLabel`, which writes a decimal comma.
  EXPECT_EQ(segments[0]->text(), "0,2 s");
  EXPECT_TRUE(segments[1]->isChecked());  // 0.35 when nothing is stored
  click(segments[2]);
  EXPECT_EQ(onDisk()["tr.autoDelay"], 0.6);
  EXPECT_TRUE(segments[2]->isChecked());
  EXPECT_FALSE(segments[1]->isChecked());
  // A stored value outside the choices reads as 0.35.
  Defaults::standard().setDouble("tr.autoDelay", 0.5);
  // `refresh` re-reads the store. 0.5 is not one of the choices, so the middle segment is picked
  // again. This relies on `refresh` keeping the same segment widgets.
  window->refresh();
  EXPECT_TRUE(segments[1]->isChecked());
}

// `tr.auto` starts false, so every delay segment starts disabled. If no segments exist the loop
// passes; the previous test checks there are three.
TEST_F(SettingsWindowTest, DelaySegmentsAreDisabledWhileAutomaticTranslationIsOff) {
  for (auto *segment : get<QWidget>("autoDelay")->findChildren<ZVSegment *>()) {
    EXPECT_FALSE(segment->isEnabled());
  }
}

// The list is the language catalogue without Vietnamese, with English picked when nothing is
// stored.
TEST_F(SettingsWindowTest, OtherLanguageListsTheCatalogueButMyOwnLanguage) {
  auto *combo = get<QComboBox>("mtOther");
  EXPECT_EQ(combo->currentText(), "Tiếng Anh");
  EXPECT_EQ(combo->findText("Tiếng Việt"), -1);
  int french = combo->findText("Tiếng Pháp");
  ASSERT_GE(french, 0);
  // `setCurrentIndex` does not emit `activated`, so the signal is emitted by hand to make the
  // window handle it as a user's pick.
  combo->setCurrentIndex(french);
  Q_EMIT combo->activated(french);
  EXPECT_EQ(onDisk()["mt.other"], "fr");
  // After re-reading the store, the combo must still show the stored "fr".
  window->refresh();
  EXPECT_EQ(combo->currentText(), "Tiếng Pháp");
}

// `FakeLearned` starts with 42 entries. The first click is refused by `confirmClear`, so nothing
// is cleared and the label keeps 42. After a yes, the fake drops to 0 entries and the window
// re-reads the count.
TEST_F(SettingsWindowTest, ClearingLearnedDataAsksFirst) {
  EXPECT_EQ(text("learnedLabel"), "42  mục, chỉ lưu trên máy này");
  click(get<ZVButton>("clearButton"));
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(learned->clears, 0);
  EXPECT_EQ(text("learnedLabel"), "42  mục, chỉ lưu trên máy này");
  confirmAnswer = true;
  click(get<ZVButton>("clearButton"));
  EXPECT_EQ(learned->clears, 1);
  EXPECT_EQ(text("learnedLabel"), "0  mục, chỉ lưu trên máy này");
}

// One shortcut recording case. `message` is empty when the shortcut is accepted, and `stored` is
// empty when the settings key must stay unwritten.
struct Recording {
  const char *name;
  const char *button;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char *message;
  const char *messageLabel;
  Action action;
  const char *stored;  // "" when nothing may be stored
};

// Makes gtest print only the case name in failure output.
void PrintTo(const Recording &r, std::ostream *out) {
  *out << r.name;
}

class RecordingTest : public SettingsWindowTest, public ::testing::WithParamInterface<Recording> {};

// Starts recording on the button, presses the case's combination, and checks the message and what
// reached the settings file.
TEST_P(RecordingTest, ChecksTheShortcutAndSaysWhy) {
  const Recording &r = GetParam();
  auto *button = get<ZVHotkeyButton>(r.button);
  click(button);
  EXPECT_TRUE(button->recording());
  // A modifier alone only begins the combination.
  QTest::keyClick(window.get(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(button->recording());
  // A key with modifiers ends recording, whether the shortcut is accepted or refused.
  QTest::keyClick(window.get(), r.key, r.modifiers);
  settle();
  EXPECT_FALSE(button->recording());
  EXPECT_EQ(text(r.messageLabel).toStdString(), r.message);
  // A null value means the key was never written. It is compared as "" against `r.stored`.
  auto stored = onDisk()[std::string(VupaHotkeys::defaultsKey(r.action))];
  EXPECT_EQ(stored.is_null() ? "" : stored.get<std::string>(), r.stored);
}

// Control and Alt, which the messages and stored values call Control and Option.
constexpr auto kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The cases are: accepted; reserved by the system; taken by the faked desktop list; without
// Control, Option or Command; a key the table cannot use; and already bound to voice typing. The
// name generator uses `name` as each case's test name.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, RecordingTest,
    ::testing::Values(
        Recording{"Accepted", "voiceHotkey", Qt::Key_K, kCtrlAlt, "", "voiceHotkeyMsg",
                  Action::voice, "control,option:40"},
        Recording{"Reserved", "mtHotkey", Qt::Key_Space, kCtrlAlt,
                  "Control+Option+Space trùng phím tắt của máy (bộ gõ kế tiếp).", "mtHotkeyMsg",
                  Action::translate, ""},
        Recording{"Desktop", "undoHotkey", Qt::Key_T, kCtrlAlt,
                  "Control+Option+T trùng phím tắt của máy (mở cửa sổ dòng lệnh).", "undoHotkeyMsg",
                  Action::undo, ""},
        Recording{"NoModifier", "mtHotkey", Qt::Key_A, Qt::ShiftModifier,
                  "Cần có Control, Option hoặc Command, để không chặn phím gõ thường.",
                  "mtHotkeyMsg", Action::translate, ""},
        Recording{"KeyOutsideTheTable", "mtHotkey", Qt::Key_Tab, Qt::ControlModifier,
                  "Phím này không dùng làm phím tắt được.", "mtHotkeyMsg", Action::translate, ""},
        Recording{"TakenByAnotherAction", "mtHotkey", Qt::Key_V, kCtrlAlt,
                  "Control+Option+V đang dùng cho «Nói thành chữ».", "mtHotkeyMsg",
                  Action::translate, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The caps list the modifiers in a fixed order before the key. The shortcut must also reach the
// tips, where a chip reading "J" has to appear.
TEST_F(SettingsWindowTest, RecordedShortcutShowsOnTheButtonAndInTheTips) {
  click(get<ZVHotkeyButton>("mtHotkey"));
  QTest::keyClick(window.get(), Qt::Key_J, kCtrlAlt | Qt::ShiftModifier);
  settle();
  EXPECT_EQ(get<ZVHotkeyButton>("mtHotkey")->caps(),
            QStringList({"Control", "Option", "Shift", "J"}));
  bool inTips = false;
  for (auto *chip : window->findChildren<ZVChip *>()) inTips |= chip->text() == "J";
  EXPECT_TRUE(inTips);
}

// Escape stops recording and keeps the stored undo shortcut. Backspace removes the key from the
// file, puts the default back on the button and clears the message.
TEST_F(SettingsWindowTest, DeleteRestoresTheDefaultAndEscapeKeepsTheShortcut) {
  VupaHotkeys::setHotkey(Action::undo, {40, VupaMod::Control | VupaMod::Option}, false);
  settle();
  click(get<ZVHotkeyButton>("undoHotkey"));
  QTest::keyClick(window.get(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(onDisk()["hotkey.undo"], "control,option:40");
  EXPECT_FALSE(get<ZVHotkeyButton>("undoHotkey")->recording());
  click(get<ZVHotkeyButton>("undoHotkey"));
  QTest::keyClick(window.get(), Qt::Key_Backspace);
  settle();
  EXPECT_FALSE(onDisk().contains("hotkey.undo"));
  EXPECT_EQ(get<ZVHotkeyButton>("undoHotkey")->key(), VupaHotkeys::defaultHotkey(Action::undo));
  EXPECT_EQ(text("undoHotkeyMsg"), "");
}

// `FakeVoice` keeps the handlers the window passed in, so the test calls them from other threads.
// After `settle`, the window shows the effects on the main thread. 0.3 appears as 300 on the bar.
TEST_F(SettingsWindowTest, VoiceInstallShowsProgressFromAnyThreadAndItsError) {
  EXPECT_EQ(text("voiceStatus"), "Chưa cài. Tải khoảng 120 MB một lần.");
  EXPECT_FALSE(shown("voiceProgress"));
  click(get<ZVButton>("voiceButton"));
  ASSERT_TRUE(voice->progress);
  EXPECT_TRUE(shown("voiceProgress"));
  EXPECT_FALSE(get<ZVButton>("voiceButton")->isEnabled());
  int before = get<QProgressBar>("voiceProgress")->value();
  std::thread([this] { voice->progress(0.3); }).join();
  settle();
  EXPECT_GT(get<QProgressBar>("voiceProgress")->value(), before);
  EXPECT_EQ(get<QProgressBar>("voiceProgress")->value(), 300);
  // An error passed to `done` shows the `voiceFailure` text, enables the button again and hides
  // the bar.
  std::thread([this] { voice->done("mất mạng"); }).join();
  settle();
  EXPECT_EQ(text("voiceError"), "Cài chưa được: mất mạng. Bấm «Cài giọng nói» để thử lại.");
  EXPECT_TRUE(get<ZVButton>("voiceButton")->isEnabled());
  EXPECT_FALSE(shown("voiceProgress"));
}

// The button only queues "add vi". Progress comes from re-reading `jobs` whenever `mtChanged` is
// posted, and 0.25 shows as 250.
TEST_F(SettingsWindowTest, TranslationInstallQueuesVietnameseAndFollowsTheJob) {
  click(get<ZVButton>("mtButton"));
  EXPECT_EQ(jobs->requests, std::vector<std::string>{"add vi"});
  jobs->jobs["vi"] = {VupaLanguageJobs::Kind::add, true, "Đang tải 1/3…", 0.25};
  NotificationCenter::defaultCenter().post(Notification::mtChanged);
  settle();
  EXPECT_TRUE(shown("mtProgress"));
  EXPECT_EQ(get<QProgressBar>("mtProgress")->value(), 250);
  EXPECT_FALSE(get<ZVButton>("mtButton")->isEnabled());
  // With the job gone and a message left, the expected status does not repeat the "Lỗi: " at the
  // start of the message.
  jobs->jobs.clear();
  jobs->messages["vi"] = "Lỗi: hết chỗ";
  NotificationCenter::defaultCenter().post(Notification::mtChanged);
  settle();
  EXPECT_FALSE(shown("mtProgress"));
  EXPECT_EQ(text("mtStatus"), "Cài chưa được: hết chỗ. Bấm «Cài bản dịch» để thử lại.");
}

// The box stays hidden until a check reports a newer version. The window re-reads `updates` when
// `updateChanged` is posted.
TEST_F(SettingsWindowTest, UpdateBoxAppearsOnlyForANewerVersion) {
  EXPECT_FALSE(shown("newBoxView"));
  EXPECT_EQ(text("updateStatus"), "Đang dùng zelvan 0.1.0");
  click(get<ZVButton>("checkNowButton"));
  EXPECT_EQ(updates->checks, 1);
  updates->current = {VupaUpdateState::Check::newer, "0.2.0", "Gõ nhanh hơn.", ""};
  NotificationCenter::defaultCenter().post(Notification::updateChanged);
  settle();
  EXPECT_TRUE(shown("newBoxView"));
  EXPECT_EQ(text("newLabel"), "Có bản mới 0.2.0");
  EXPECT_EQ(text("newNotes"), "Gõ nhanh hơn.");
  // Once install starts, the window's own message replaces the version line, as in the last
  // `updateLine` case.
  click(get<ZVButton>("updateButton"));
  EXPECT_EQ(text("updateStatus"), "Đang tải bản mới…");
  EXPECT_TRUE(shown("updateProgress"));
  // The handlers are called directly on the main thread here. 0.5 shows as 500.
  updates->installProgress(0.5);
  settle();
  EXPECT_EQ(get<QProgressBar>("updateProgress")->value(), 500);
  updates->installDone("chữ ký sai");
  settle();
  EXPECT_EQ(text("updateStatus"), "Chưa cập nhật được: chữ ký sai");
}

// Another process (the input menu of zelvan) changes the file: the window follows.
TEST_F(SettingsWindowTest, FollowsChangesMadeByAnotherProcess) {
  // `shorthand` starts off by default.
  EXPECT_FALSE(get<ZVSwitch>("shorthand")->isChecked());
  {
    // A second store on the same file writes as another process would. The inner scope ends it
    // before the wait.
    JsonFileDefaults other(file_);
    other.setBool("opt.shorthand", true);
  }
  // The window notices the file change later, not at once. This polls up to 100 times 50 ms, about
  // 5 s, and stops as soon as the switch follows.
  for (int i = 0; i < 100 && !get<ZVSwitch>("shorthand")->isChecked(); ++i) QTest::qWait(50);
  EXPECT_TRUE(get<ZVSwitch>("shorthand")->isChecked());
}

// Hidden controls are skipped. A visible one needs an accessible name or visible text, and
// `StrongFocus` so both Tab and a click focus it.
TEST_F(SettingsWindowTest, EveryControlHasAnAccessibleNameAndTakesTheFocus) {
  for (auto *button : window->findChildren<QAbstractButton *>()) {
    if (!button->isVisibleTo(window.get())) continue;
    EXPECT_FALSE(button->accessibleName().isEmpty() && button->text().isEmpty())
        << button->objectName().toStdString();
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus) << button->objectName().toStdString();
  }
  EXPECT_FALSE(get<QComboBox>("mtOther")->accessibleName().isEmpty());
}

// `close` only hides the window, so the same object can be opened again.
TEST_F(SettingsWindowTest, ClosingOnlyHides) {
  window->close();
  EXPECT_FALSE(window->isVisible());
  window->open();
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace zelvan::ui::test
