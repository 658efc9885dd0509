// Screenshots of both windows in the light and the dark appearance, saved under the build
// folder for people to look at (the README shows them); the test checks that they were made
// and that nothing in the settings window is wider than the window.
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include "install/mt_installer.h"
#include "install/voice_installer.h"
#include "ui/appearance.h"
#include "ui/langs_window.h"
#include "ui/settings_window.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

// The whole scrolled document of a window, as one picture.
QImage wholeWindow(QWidget &window) {
  auto *scroll = window.findChild<QScrollArea *>("content");
  QWidget *doc = scroll->widget();
  doc->resize(scroll->viewport()->width(), doc->heightForWidth(scroll->viewport()->width()) > 0
                                               ? doc->heightForWidth(scroll->viewport()->width())
                                               : doc->sizeHint().height());
  return doc->grab().toImage();
}

class Screenshots : public SettingsFileFixture {
 protected:
  void save(const QImage &image, const QString &name) {
    QDir().mkpath(ZELVAN_UI_SCREENSHOTS);
    QString path = QString(ZELVAN_UI_SCREENSHOTS) + "/" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GT(image.height(), 600);
  }
  std::shared_ptr<FakeJobs> jobs = std::make_shared<FakeJobs>();
};

// The settings window on the real installers, with voice typing not installed and two
// languages installed; the languages window with those two, one downloading and one waiting.
TEST_F(Screenshots, BothWindowsInBothAppearances) {
  MTFolder mt(folder_ / "mt", 310'000'000);
  mt.install("vi");
  mt.install("fr");
  VupaVoiceInstaller voice(folder_ / "voice", VupaVoicePins::pinned());
  VupaMTInstaller installer(mt.files, {});
  VupaSettingsWindow settings(VupaSettingsServices{
      std::make_shared<FakeLearned>(), voiceInstall(voice),
      languageJobs(installer, [](const std::string &) {}), unavailableUpdates(),
      std::make_shared<FakeAccessibility>(), "0.1.0", "https://zelvan.github.io"});
  settings.open();
  jobs->jobs["ja"] = {VupaLanguageJobs::Kind::add, true, "Đang tải 2/5 · 45 %…", 0.4};
  jobs->jobs["ko"] = {VupaLanguageJobs::Kind::add, false, "", 0};
  jobs->free = 48'700'000'000;
  VupaLangsWindow langs(jobs, &mt.files);
  langs.open();
  settle();
  for (bool dark : {false, true}) {
    applyAppearance(dark);
    settle();
    QString suffix = dark ? "-dark" : "-light";
    save(wholeWindow(settings), "settings" + suffix);
    save(wholeWindow(langs), "languages" + suffix);
  }
  applyAppearance(false);
  auto *scroll = settings.findChild<QScrollArea *>("content");
  EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
}

}  // namespace
}  // namespace zelvan::ui::test
