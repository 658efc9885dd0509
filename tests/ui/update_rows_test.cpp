// The update rows of the settings window over the real self-update: what the last check stored,
// a check that fails, and an install that the build refuses.
#include <QLabel>
#include <QTest>

#include "install/update.h"
#include "platform/defaults.h"
#include "ui/kit_buttons.h"
#include "ui/settings_window.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

// The window runs over the real self-update, whose rows read what a check stored in the settings.
// The check address points at a port nothing listens on, so a check fails quickly.
class UpdateRowsTest : public SettingsFileFixture {
 protected:
  UpdateRowsTest() {
    // Nothing listens on port 1: a check fails at once. The program runs from its build folder.
    update = std::make_unique<VupaUpdate>(
        VupaUpdateConfig{"http://127.0.0.1:1/zelvan/", "", "0.1.0", std::nullopt, {}});
    // Only the update rows are real. Learned data, voice, languages and accessibility are fakes.
    window = std::make_unique<VupaSettingsWindow>(
        VupaSettingsServices{std::make_shared<FakeLearned>(), std::make_shared<FakeVoice>(),
                             std::make_shared<FakeJobs>(), selfUpdates(*update),
                             std::make_shared<FakeAccessibility>(), "0.1.0", ""});
    window->open();
    settle();
  }
  // Writes every `update.*` key in one `apply`, as a finished check would leave them, then
  // re-reads the store. URL, hash, size and notes are fixed.
  void stored(const std::string &status, const std::string &latest, const std::string &error) {
    Defaults::standard().apply(Defaults::Changes()
                                   .setString("update.status", status)
                                   .setString("update.latest", latest)
                                   .setString("update.notes", "Gõ nhanh hơn.")
                                   .setString("update.error", error)
                                   .setString("update.url", "https://example.org/z.zip")
                                   .setString("update.sha256", std::string(64, 'a'))
                                   .setInt("update.size", 1000));
    window->refresh();
  }
  QString text(const char *label) { return child<QLabel>(*window, label)->text(); }
  bool boxShown() { return child<QWidget>(*window, "newBoxView")->isVisibleTo(window.get()); }

  std::unique_ptr<VupaUpdate> update;
  std::unique_ptr<VupaSettingsWindow> window;
};

// A "new" status with a latest version equal to the running 0.1.0 still reads as latest and shows
// no box. An error status puts its reason in parentheses.
TEST_F(UpdateRowsTest, TheRowsShowWhatTheLastCheckStored) {
  struct Case {
    const char *status, *latest, *error, *line;
    bool box;
  };
  for (const Case &c : {
           Case{"new", "0.2.0", "", "Đang dùng zelvan 0.1.0", true},
           Case{"new", "0.1.0", "", "Đang dùng zelvan 0.1.0: đây là bản mới nhất", false},
           Case{"same", "0.1.0", "", "Đang dùng zelvan 0.1.0: đây là bản mới nhất", false},
           Case{"older", "0.0.9", "", "Đang dùng zelvan 0.1.0: đây là bản mới nhất", false},
           Case{"error", "0.0.9", "bad signature",
                "Chưa kiểm tra được (bad signature). Thử lại sau.", false},
       }) {
    stored(c.status, c.latest, c.error);
    EXPECT_EQ(text("updateStatus").toStdString(), c.line) << c.status << " " << c.latest;
    EXPECT_EQ(boxShown(), c.box) << c.status << " " << c.latest;
  }
  // Stores a newer version again to check the box's label and notes.
  stored("new", "0.2.0", "");
  EXPECT_EQ(text("newLabel"), "Có bản mới 0.2.0");
  EXPECT_EQ(text("newNotes"), "Gõ nhanh hơn.");
}

// The check runs in the background. This waits up to 20 s for it to end, then lets the window take
// the result. The connection failure text appears in the parentheses.
TEST_F(UpdateRowsTest, ACheckThatFailsSaysWhy) {
  click(child<ZVButton>(*window, "checkNowButton"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !update->checking(); }, 20000));
  settle();
  EXPECT_EQ(text("updateStatus"), "Chưa kiểm tra được (Couldn't connect to server). Thử lại sau.");
}

// A program running from its build folder refuses to install even when a newer version is stored,
// and the status line gives the reason.
TEST_F(UpdateRowsTest, ABuildThatIsNotInstalledDoesNotUpdateItself) {
  stored("new", "0.2.0", "");
  click(child<ZVButton>(*window, "updateButton"));
  settle();
  EXPECT_EQ(text("updateStatus"),
            "Chưa cập nhật được: bản zelvan này chạy từ thư mục build, không tự cập nhật được");
}

}  // namespace
}  // namespace zelvan::ui::test
