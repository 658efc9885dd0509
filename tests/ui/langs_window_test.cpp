// The languages window: one row per language but English, switches that queue jobs after the
// space check and the confirmation, and rows that follow the installer's jobs.
#include <QLabel>

#include "platform/app_id.h"
#include "translate/languages.h"
#include "ui/kit_buttons.h"
#include "ui/langs_window.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

// Every language in the manifest (300 MB a pair), French installed, Japanese left out.
class LangsWindowTest : public SettingsFileFixture {
 protected:
  // Each pair is 300 MB. A language needs both its pairs, so French shows "khoảng 600 MB".
  LangsWindowTest() : mt(folder_ / "mt", 300'000'000) {
    mt.install("fr");
    window = std::make_unique<VupaLangsWindow>(jobs, &mt.files);
    // Records each question as "name size". The answer comes from confirmAnswer, which is false
    // until a test sets it.
    window->confirmRemove = [this](const std::string &name, std::int64_t sizeMB) {
      asked.push_back(name + " " + std::to_string(sizeMB));
      return confirmAnswer;
    };
    window->open();
    settle();
  }
  const VupaLangsWindow::Row &row(const char *code) { return window->rows().at(code); }
  std::string hint(const char *code) { return row(code).hint->text().toStdString(); }

  std::shared_ptr<FakeJobs> jobs = std::make_shared<FakeJobs>();
  MTFolder mt;
  std::unique_ptr<VupaLangsWindow> window;
  std::vector<std::string> asked;
  bool confirmAnswer = false;
};

// English is the other side of every pair, so it has no row: one row fewer than the catalogue.
TEST_F(LangsWindowTest, EveryLanguageButEnglishHasARow) {
  EXPECT_EQ(window->windowTitle(), "zelvan – Ngôn ngữ dịch");
  EXPECT_EQ(window->rows().count("en"), 0u);
  EXPECT_EQ(window->rows().size(), VupaLanguages::catalogue().size() - 1);
  EXPECT_EQ(row("fr").sw->accessibleName(), "Tiếng Pháp");
}

TEST_F(LangsWindowTest, RowsShowInstalledStateSizeAndWhetherTheManifestHasThem) {
  EXPECT_TRUE(row("fr").sw->isChecked());
  EXPECT_EQ(hint("fr"), "Đã cài · khoảng 600 MB");
  EXPECT_FALSE(row("de").sw->isChecked());
  EXPECT_TRUE(row("de").sw->isEnabled());
  EXPECT_EQ(hint("de"), "khoảng 600 MB");
}

TEST_F(LangsWindowTest, LanguagesMissingFromTheManifestCannotBeTurnedOn) {
  // A second VupaMTFiles over the same folder, whose manifest lacks en-ja. Japanese turns off,
  // while Korean, still listed, stays available.
  VupaMTManifest partial = mt.files.manifest();
  partial.erase("en-ja");
  VupaMTFiles files(folder_ / "mt", partial, {std::string(64, 'a'), "libct2.so"});
  VupaLangsWindow window(jobs, &files);
  EXPECT_FALSE(window.rows().at("ja").sw->isEnabled());
  EXPECT_TRUE(window.rows().at("ko").sw->isEnabled());
}

TEST_F(LangsWindowTest, FreeSpaceIsShownUnderTheHeading) {
  // 12'300'000'000 bytes is shown as 12.3 GB. changed() makes the window read it again.
  jobs->free = 12'300'000'000;
  window->changed();
  EXPECT_TRUE(child<QLabel>(*window, "sub")->text().endsWith("Ổ đĩa còn trống 12.3 GB."));
}

TEST_F(LangsWindowTest, TurningOnQueuesAnAddUnlessSpaceIsShort) {
  // With 1000 MB free, the 1100 MB needed is refused in the row: no request is queued and the
  // switch stays off. With 5 GB free, the same click queues the add.
  jobs->free = 1'000'000'000;
  click(row("de").sw);
  EXPECT_TRUE(jobs->requests.empty());
  EXPECT_FALSE(row("de").sw->isChecked());
  EXPECT_EQ(hint("de"), "Không đủ chỗ: cần khoảng 1100 MB, còn 1000 MB");
  jobs->free = 5'000'000'000;
  click(row("de").sw);
  EXPECT_EQ(jobs->requests, std::vector<std::string>{"add de"});
}

TEST_F(LangsWindowTest, TurningOffAsksAndCancellingKeepsTheLanguage) {
  // The first answer is no: the size is asked as 600, nothing is queued, and French stays on.
  // After a yes, the same click queues the removal.
  click(row("fr").sw);
  EXPECT_EQ(asked, std::vector<std::string>{"Tiếng Pháp 600"});
  EXPECT_TRUE(jobs->requests.empty());
  EXPECT_TRUE(row("fr").sw->isChecked());
  confirmAnswer = true;
  click(row("fr").sw);
  EXPECT_EQ(jobs->requests, std::vector<std::string>{"remove fr"});
}

TEST_F(LangsWindowTest, RowsFollowTheInstallersJobsAndMessages) {
  using Kind = VupaLanguageJobs::Kind;
  // German is an add that is running, so its message shows and its switch is locked on. Italian is
  // an add not yet running, so it shows as waiting. French is a removal, so it shows as being
  // removed and its switch goes off.
  jobs->jobs["de"] = {Kind::add, true, "Đang tải 2/5 · 45 %…", 0.4};
  jobs->jobs["it"] = {Kind::add, false, "", 0};
  jobs->jobs["fr"] = {Kind::remove, true, "", 0};
  jobs->messages["es"] = "Lỗi: mất mạng";
  // The rows update only when this notification is posted and the loop settles.
  NotificationCenter::defaultCenter().post(Notification::mtChanged);
  settle();
  EXPECT_EQ(hint("de"), "Đang tải 2/5 · 45 %…");
  EXPECT_TRUE(row("de").sw->isChecked());
  EXPECT_FALSE(row("de").sw->isEnabled());
  EXPECT_EQ(hint("it"), "Đang chờ…");
  EXPECT_EQ(hint("fr"), "Đang gỡ…");
  EXPECT_FALSE(row("fr").sw->isChecked());
  EXPECT_EQ(hint("es"), "Lỗi: mất mạng");
}

TEST_F(LangsWindowTest, DoneHidesTheWindow) {
  // Done only hides the window; the test still owns it afterwards.
  click(child<ZVButton>(*window, "doneButton"));
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace zelvan::ui::test
