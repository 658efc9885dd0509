// Translation in a field: the translate hotkey, the wait note and the offer in the hint, Tab,
// Escape and undo, and the rules that keep late results and a broken helper from ever getting in
// the way of typing. The session runs on the scripted field and the manual main loop; the
// service runs the real helper with the test run time.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "host/hotkeys.h"
#include "installed_pairs.h"
#include "platform/atomic_file.h"
#include "platform/json_file_defaults.h"
#include "platform/log.h"
#include "platform/testing/recording_hint_presenter.h"
#include "session_fixture.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using Flow = VupaTranslationFlow;
using test::InstalledPairs;

// Control+Option with key code 16 is the translate hotkey the tests expect by default, and the
// menu and messages name it Control+Option+Y.
const VupaKeyEvent kTranslate = VupaKeyEvent::keyDown(16, VupaMod::Control | VupaMod::Option, "y");
// This is the undo-translation hotkey, Control+Option with key code 6.
const VupaKeyEvent kUndo = VupaKeyEvent::keyDown(6, VupaMod::Control | VupaMod::Option, "z");

// Each rule line is a source text, a tab and the answer the test helper gives for it. The long
// rule answers with 200 x's to test cutting. The answer for "Broken." makes the helper fail, which
// the HelperError case expects to see as "test backend: translation failed".
const InstalledPairs::Rules kRules = {
    {"en-vi",
     "Hello world.\tXin chào thế giới.\n"
     "Long text.\t" +
         std::string(200, 'x') + "\n" + "Broken.\t!fail\n"},
    {"vi-en", "Xin chào các bạn.\tHello friends.\n"},
};

// This builds the hint text of a shown offer: the language label, two spaces, the translation,
// then the key reminder from Flow::kOfferKeys.
std::string offer(const std::string &label, const std::string &translation) {
  return label + "  " + translation + std::string(Flow::kOfferKeys);
}

class TranslationFlow : public SessionTest {
 protected:
  // The service with a 2s limit runs the real helper on the kRules pairs. That limit is what ends
  // a helper that stops answering in AStuckHelperNeverHoldsUpTyping.
  TranslationFlow() { useService(pairs.service(2s)); }
  // The service is drained before the shared pointer is cleared, so no request from this test is
  // still running when its field, pairs and loop are destroyed.
  ~TranslationFlow() override {
    if (service) service->drain();
    VupaTranslate::setShared(nullptr);
  }

  // The outgoing service finishes its work before it is replaced, so none of its requests are
  // still running once the shared pointer names the next service.
  void useService(std::shared_ptr<VupaTranslate> next) {
    if (service) service->drain();
    service = std::move(next);
    VupaTranslate::setShared(service);
  }
  // This returns whether the session consumed the key. False means the key went on to the
  // application.
  bool press(const VupaKeyEvent &event) { return send(controller, field, event); }
  // Lets the service finish what it was given and the main loop hand the results over.
  void settle() {
    // The order matters. Draining first lets the service finish and post its results, and running
    // the loop until idle then hands them to the session. The reverse order would leave them
    // queued.
    service->drain();
    loop->runUntilIdle();
  }
  // Empty means no translation is on offer, whether none arrived, the result was dropped or it was
  // withdrawn.
  const std::optional<Flow::TrOffer> &currentOffer() {
    return controller.session().translation().offer();
  }
  // A helper that has started and then stops answering.
  void freezeHelper() {
    // The first request starts the helper and settle() lets it answer. Escape then dismisses that
    // offer, so the helper is idle before it is stopped.
    press(kTranslate);
    settle();
    press(VupaKeyEvent::keyDown(VupaKey::Escape, 0, "\x1b"));
    // Exactly one helper must be running, because SIGSTOP goes to the first pid. The process stays
    // alive but stops answering later requests.
    ASSERT_EQ(pairs.helperPids().size(), 1u);
    ::kill(pairs.helperPids()[0], SIGSTOP);
  }

  // The hint presenter records what the session shows.
  RecordingHintPresenter hint;
  InstalledPairs pairs{kRules};
  // Pairs with no rules, for the menu test whose service has nothing installed.
  InstalledPairs nothingInstalled{InstalledPairs::Rules{}};
  // This is the service currently shared with the session. It is null only before the
  // constructor's first useService.
  std::shared_ptr<VupaTranslate> service;
};

// Only the line before the caret is translated. "Ghi chú:" and its line break stay as they are
// after Tab and after undo.
TEST_F(TranslationFlow, TheLineBeforeTheCaretIsOfferedReplacedAndRestored) {
  field.setText("Ghi chú:\nHello world.");
  EXPECT_TRUE(press(kTranslate));
  EXPECT_EQ(hint.visibleText(), Flow::kWaiting);
  settle();
  EXPECT_EQ(hint.visibleText(), offer("EN→VI", "Xin chào thế giới."));
  EXPECT_TRUE(press(VupaKeyEvent::keyDown(VupaKey::Tab, 0, "\t")));
  EXPECT_EQ(field.text(), "Ghi chú:\nXin chào thế giới.");
  EXPECT_EQ(hint.visibleText(), "");
  EXPECT_TRUE(press(kUndo));
  EXPECT_EQ(field.text(), "Ghi chú:\nHello world.");
  EXPECT_TRUE(field.errors().empty());
}

// A new translate shortcut takes over from the next key, whether it was recorded here or written
// into the settings file by another program; the old one then reaches the application.
TEST_F(TranslationFlow, AChangedHotkeyAppliesAtOnce) {
  // Both changes below move translate to key code 40. The loop presses whatever hotkey is stored
  // afterwards, so it never relies on how the file form is parsed.
  const VupaHotkey moved{40, VupaMod::Control | VupaMod::Command};
  const auto file = learnFolder / "config" / "settings.json";
  auto store = std::make_shared<JsonFileDefaults>(file);
  Defaults::setStandard(store);
  VupaSettingsStore::registerDefaults();
  const std::vector<std::pair<const char *, std::function<void()>>> changes{
      {"here", [&] { VupaHotkeys::setHotkey(VupaHotkeys::Action::translate, moved, false); }},
      {"by another program",
       [&] {
         // ASSERT_FALSE expects the atomic write to report no failure. Mode 0600 keeps the file
         // readable only by its owner.
         ASSERT_FALSE(writeFileAtomically(file, R"({"hotkey.translate": "control:40"})", 0600));
         store->reload();  // what the file watch does when the write is complete
       }},
  };
  // `old` starts as the default hotkey, and after each round it holds the previous round's hotkey.
  // The second round therefore checks that the first change no longer triggers anything.
  VupaKeyEvent old = kTranslate;
  for (const auto &[where, change] : changes) {
    change();
    const auto now = VupaHotkeys::hotkey(VupaHotkeys::Action::translate);
    // The event carries no characters, because the hotkey is matched by key code and modifiers
    // alone.
    const auto pressNow = VupaKeyEvent::keyDown(now.keyCode, now.mods, "");
    field.setText("Hello world.");
    EXPECT_FALSE(press(old)) << where;
    EXPECT_EQ(hint.visibleText(), "") << where;
    EXPECT_TRUE(press(pressNow)) << where;
    EXPECT_EQ(hint.visibleText(), Flow::kWaiting) << where;
    settle();
    // Escape dismisses this round's offer, so the next round starts with an empty hint.
    press(VupaKeyEvent::keyDown(VupaKey::Escape, 0, "\x1b"));
    old = pressNow;
  }
}

TEST_F(TranslationFlow, ASelectionIsTranslatedInPlace) {
  field.setText("nói: Xin chào các bạn. hết");
  // Selection ranges are location and length. {5, 17} covers "Xin chào các bạn." after the five
  // characters of "nói: ".
  field.select({5, 17});
  press(kTranslate);
  settle();
  EXPECT_EQ(hint.visibleText(), offer("VI→EN", "Hello friends."));
  EXPECT_TRUE(press(kTranslate)) << "the hotkey takes a shown offer as Tab does";
  EXPECT_EQ(field.text(), "nói: Hello friends. hết");
}

// With automatic translation on, a selection that stays put for the delay is offered once; a key
// in the meantime calls it off, and a failure nobody asked for is not reported.
TEST_F(TranslationFlow, ASelectionLeftAloneIsTranslatedOnceAutomatically) {
  // Automatic translation is on, and the 1s advances below outlast the delay, which defaults to
  // 0.35 in the settings tests.
  VupaSettingsStore::setTrAuto(true);
  Flow &flow = controller.session().translation();
  field.setText("nói: Xin chào các bạn. hết");
  field.select({5, 17});
  flow.scheduleAutoTranslate();
  // Extending a selection with Shift keeps the scheduled translation, unlike the plain Left arrow
  // further down.
  press(VupaKeyEvent::keyDown(VupaKey::Right, VupaMod::Shift, ""));  // extends, keeps it
  loop->advance(1s);
  settle();
  EXPECT_EQ(hint.visibleText(), offer("VI→EN", "Hello friends."));
  press(VupaKeyEvent::keyDown(VupaKey::Escape, 0, "\x1b"));
  // The same selection scheduled again gives no second offer, so each selection is offered only
  // once.
  flow.scheduleAutoTranslate();  // the same selection again
  loop->advance(1s);
  settle();
  EXPECT_EQ(hint.visibleText(), "");

  field.setText("Hello world. Broken.");
  // {0, 12} is "Hello world.", and the plain Left arrow that follows cancels its scheduled
  // translation.
  field.select({0, 12});
  flow.scheduleAutoTranslate();
  press(VupaKeyEvent::keyDown(VupaKey::Left, 0, ""));  // the user moved on
  loop->advance(1s);
  settle();
  EXPECT_FALSE(currentOffer());
  // {13, 7} is "Broken.", whose translation fails. Because nobody asked for it, the failure leaves
  // the hint empty.
  field.select({13, 7});
  flow.scheduleAutoTranslate();
  loop->advance(1s);
  settle();
  EXPECT_FALSE(currentOffer());
  EXPECT_EQ(hint.visibleText(), "") << "no message for a failed automatic translation";
}

TEST_F(TranslationFlow, ALongTranslationIsShownCutButInsertedWhole) {
  field.setText("Long text.");
  press(kTranslate);
  settle();
  // The hint cuts the 200-character answer to 160 characters plus an ellipsis, but Tab inserts all
  // 200.
  EXPECT_EQ(hint.visibleText(), offer("EN→VI", std::string(160, 'x') + "…"));
  press(VupaKeyEvent::keyDown(VupaKey::Tab, 0, "\t"));
  EXPECT_EQ(field.text(), std::string(200, 'x'));
}

TEST_F(TranslationFlow, EscapeDismissesAndTheResultIsDropped) {
  field.setText("Hello world.");
  press(kTranslate);
  // Escape before the result arrives is consumed, and the result that arrives later during
  // settle() is discarded.
  EXPECT_TRUE(press(VupaKeyEvent::keyDown(VupaKey::Escape, 0, "\x1b")));
  settle();
  EXPECT_EQ(hint.visibleText(), "");
  EXPECT_FALSE(currentOffer());
  EXPECT_EQ(field.text(), "Hello world.");
}

TEST_F(TranslationFlow, KeysTypedWhileTranslatingComeOutAtOnceAndTheLateResultIsDropped) {
  field.setText("Hello world.");
  press(kTranslate);
  // Typing during the wait is handled at once: "chaof" composes to "chào" before the result comes.
  // The offer that arrives after the text has changed is dropped.
  type(controller, field, " xin chaof ");
  EXPECT_EQ(field.text(), "Hello world. xin chào ");
  settle();
  EXPECT_FALSE(currentOffer());
  EXPECT_NE(hint.visibleText(), offer("EN→VI", "Xin chào thế giới."));
}

TEST_F(TranslationFlow, AStuckHelperNeverHoldsUpTyping) {
  field.setText("Hello world.");
  freezeHelper();
  press(kTranslate);
  EXPECT_EQ(hint.visibleText(), Flow::kWaiting);
  // The helper is stopped, yet each key is handled without waiting for it.
  type(controller, field, " vieetj ");
  EXPECT_EQ(field.text(), "Hello world. việt ") << "typed while the helper hangs";
  // Only here does the time limit run out. The wait note goes away with no message, and the next
  // request starts a new helper that answers.
  settle();  // the time limit ends the helper
  EXPECT_EQ(hint.visibleText(), "");
  field.setText("Hello world.");
  press(kTranslate);
  settle();
  EXPECT_EQ(hint.visibleText(), offer("EN→VI", "Xin chào thế giới.")) << "a fresh helper";
}

TEST_F(TranslationFlow, AHelperThatBreaksDownIsReported) {
  field.setText("Hello world.");
  freezeHelper();
  press(kTranslate);
  settle();
  // When the stopped helper is not ended before the request completes, the failure is reported
  // with the helper's reason and the field keeps its text.
  EXPECT_EQ(hint.visibleText(), std::string(Flow::kFailed) + "phần dịch dừng giữa chừng");
  EXPECT_EQ(field.text(), "Hello world.");
}

// What the hotkeys say when there is nothing they can do.
struct Message {
  const char *name;
  // The field's whole text, with the caret placed at its end.
  const char *text;  // the field's text, caret at the end
  // When true, the field withholds its text from the session.
  bool refuseText;
  VupaKeyEvent key;
  // The exact hint expected after settle(). A std::string is needed because several cases join two
  // parts.
  std::string shown;
};
void PrintTo(const Message &m, std::ostream *out) {
  *out << m.name;
}

class Messages : public TranslationFlow, public ::testing::WithParamInterface<Message> {};

// Each message stays visible at 3.4 s and is gone by 3.6 s, so it disappears somewhere between the
// two.
TEST_P(Messages, AreShownBesideTheCaretAndGoAway) {
  const Message &m = GetParam();
  field.setText(m.text);
  field.refuseText(m.refuseText);
  EXPECT_TRUE(press(m.key));
  settle();
  EXPECT_EQ(hint.visibleText(), m.shown);
  loop->advance(3400ms);
  EXPECT_EQ(hint.visibleText(), m.shown);
  loop->advance(200ms);
  EXPECT_EQ(hint.visibleText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    ::testing::Values(
        Message{"NothingBeforeTheCaret", "", false, kTranslate,
                std::string(Flow::kNothingToTranslate) + "Control+Option+Y."},
        Message{"OnlySpaceOnTheLine", "Hello\n  ", false, kTranslate,
                std::string(Flow::kNothingToTranslate) + "Control+Option+Y."},
        Message{"FieldGivesNoText", "Hello world.", true, kTranslate,
                std::string(Flow::kUnreadable)},
        Message{"HelperError", "Broken.", false, kTranslate,
                std::string(Flow::kFailed) + "test backend: translation failed"},
        Message{"LanguageNotInstalled", "안녕하세요 여러분", false, kTranslate,
                std::string(Flow::kFailed) + "chưa bật tiếng Hàn: Cài đặt › Dịch › Ngôn ngữ…"},
        Message{"NothingToUndo", "Hello world.", false, kUndo, std::string(Flow::kNoUndo)}),
    [](const auto &info) { return std::string(info.param.name); });

// A key clears the message and is still handled normally: "a" starts a new marked word.
TEST_F(TranslationFlow, AKeyClearsAMessage) {
  field.setText("");
  press(kTranslate);
  EXPECT_NE(hint.visibleText(), "");
  type(controller, field, "a");
  EXPECT_EQ(hint.visibleText(), "");
  EXPECT_EQ(field.markedText(), "a");
}

TEST_F(TranslationFlow, UndoAfterTheTextChangedKeepsTheRecord) {
  field.setText("Hello world.");
  press(kTranslate);
  settle();
  press(VupaKeyEvent::keyDown(VupaKey::Tab, 0, "\t"));
  type(controller, field, "a");
  // After "a" is typed the text no longer matches, so undo shows kCannotUndo but keeps the record.
  // Once Delete removes the "a", the same undo restores the original.
  EXPECT_TRUE(press(kUndo));
  EXPECT_EQ(hint.visibleText(), Flow::kCannotUndo);
  EXPECT_TRUE(controller.session().translation().undoRecord());
  type(controller, field, "{delete}");
  press(kUndo);
  EXPECT_EQ(field.text(), "Hello world.");
}

TEST_F(TranslationFlow, TextChangedBehindAShownOfferIsNotReplaced) {
  field.setText("Hello world.");
  press(kTranslate);
  settle();
  // The text changes while the offer is shown, so Tab leaves the field alone and reports kChanged.
  field.setText("Hello there.");
  press(VupaKeyEvent::keyDown(VupaKey::Tab, 0, "\t"));
  EXPECT_EQ(field.text(), "Hello there.");
  EXPECT_EQ(hint.visibleText(), Flow::kChanged);
}

TEST_F(TranslationFlow, SecretFieldsSwallowTheHotkeysWithoutEffect) {
  field.setText("Hello world.");
  field.setSecure(true);
  // In a secret field both hotkeys are consumed, so they never reach the application, but no
  // request is made and no helper is started.
  EXPECT_TRUE(press(kTranslate));
  EXPECT_TRUE(press(kUndo));
  settle();
  EXPECT_EQ(hint.visibleText(), "");
  EXPECT_FALSE(currentOffer());
  EXPECT_TRUE(pairs.helperPids().empty());
}

TEST_F(TranslationFlow, WithoutTheRunTimeTheHotkeyAndMenuSaySoAndTheLogOnce) {
  // The `false` argument builds the service without the translation run time.
  useService(pairs.service(2s, false));
  LogCapture log;
  field.setText("Hello world.");
  press(kTranslate);
  EXPECT_EQ(hint.visibleText(), Flow::kNoRuntime);
  press(kTranslate);
  EXPECT_EQ(controller.menu().items.back().title,
            "Dịch: không có trong bản này (zelvanMT thiếu CTranslate2)");
  EXPECT_TRUE(pairs.helperPids().empty());
  // The hotkey was pressed twice and the menu read, yet the missing run time is logged only once.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TranslationFlow, TheMenuShowsTheLanguagePair) {
  // The last menu item names the language pair and the hotkey, and it opens the settings.
  EXPECT_EQ(controller.menu().items.back().title, "Dịch Tiếng Việt ⇄ Tiếng Anh (Control+Option+Y)");
  EXPECT_EQ(controller.menu().items.back().action, VupaMenuAction::openSettings);
  // With no pairs installed, the same title gains the "chưa cài" suffix.
  useService(nothingInstalled.service());
  EXPECT_EQ(controller.menu().items.back().title,
            "Dịch Tiếng Việt ⇄ Tiếng Anh (Control+Option+Y) · chưa cài");
}

}  // namespace
}  // namespace zelvan
