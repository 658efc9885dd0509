// Translation in the pad: Control+Alt+Y and Control+Alt+Z as a terminal sends them (Escape, then
// the control character), the offer on the status line, Tab and undo, and a redraw when a result
// arrives between keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frontends/pad/app.h"
#include "frontends/pad/keys.h"
#include "host/learn.h"
#include "host/settings.h"
#include "installed_pairs.h"
#include "platform/defaults.h"
#include "platform/testing/manual_main_loop.h"

namespace zelvan::pad {
namespace {

// These are the ASCII control codes for Control+Y and Control+Z.
constexpr char32_t kControlY = 25, kControlZ = 26;

TEST(PadKeys, ControlAltLettersCarryBothModifiers) {
  // Passing true means the character came after Escape, which adds Option to Control. Without it
  // only Control is set.
  EXPECT_EQ(inputForCharacter(kControlY, true).event,
            VupaKeyEvent::keyDown(16, VupaMod::Control | VupaMod::Option, "\x19"));
  EXPECT_EQ(inputForCharacter(kControlZ).event, VupaKeyEvent::keyDown(6, VupaMod::Control, "\x1a"));
}

class PadTranslation : public ::testing::Test {
 protected:
  // The in-memory defaults and the shared loop and translation service are set up before the app
  // is created.
  PadTranslation() {
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    VupaSettingsStore::registerDefaults();
    VupaLearn::setPath(learnFolder / "user.tsv");
    MainLoop::setShared(loop);
    VupaTranslate::setShared(service);
    app = std::make_unique<PadApp>();
    app->field().setCaretRect({0, 1, 1, 1});
    // Counting redraws lets the test see a result shown without any key being pressed.
    app->setRedraw([this] { ++redraws; });
  }
  // Teardown runs in reverse order: the app goes first, the service is drained of pending work,
  // and only then are the shared objects cleared.
  ~PadTranslation() override {
    app.reset();
    service->drain();
    VupaTranslate::setShared(nullptr);
    MainLoop::setShared(nullptr);
    std::filesystem::remove_all(learnFolder);
  }

  const std::filesystem::path learnFolder =
      std::filesystem::path(::testing::TempDir()) / ("zelvan-pad-tr-" + std::to_string(getpid()));
  std::shared_ptr<ManualMainLoop> loop = std::make_shared<ManualMainLoop>();
  // The en-vi pair holds one test-backend rule, source text, a tab, then output. The vi-en pair
  // has no rules.
  test::InstalledPairs pairs{{{"en-vi", "Hello world.\tXin chào thế giới.\n"}, {"vi-en", ""}}};
  std::shared_ptr<VupaTranslate> service = pairs.service();
  std::unique_ptr<PadApp> app;
  int redraws = 0;
};

TEST_F(PadTranslation, HotkeyTabAndUndo) {
  app->field().type("Hello world.");
  app->apply(inputForCharacter(kControlY, true));
  EXPECT_EQ(app->status(), "⏳ đang dịch…");
  const int before = redraws;
  // Draining finishes the pending translation, and running the manual loop until idle delivers its
  // result. Both must happen before the status changes.
  service->drain();
  loop->runUntilIdle();
  EXPECT_GT(redraws, before) << "the result shows without waiting for a key";
  EXPECT_EQ(app->status(), "EN→VI  Xin chào thế giới.   (Tab: thay · Esc: bỏ)");
  // Tab accepts the offer and replaces the field text with the translation.
  app->apply(inputForCharacter(U'\t'));
  EXPECT_EQ(app->field().text(), "Xin chào thế giới.");
  // Control+Alt+Z, sent as Escape then Control+Z, undoes the replacement.
  app->apply(inputForCharacter(kControlZ, true));
  EXPECT_EQ(app->field().text(), "Hello world.");
}

}  // namespace
}  // namespace zelvan::pad
