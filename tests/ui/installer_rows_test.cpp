// The voice and translation rows of both windows on the real installers, downloading from a
// local nginx the archives, models and run-time package this test makes: progress bars that
// move, status lines as the installers give them, languages added and removed from their
// switches, and every failure said in the window with the installed files left as they were.
// The installers report on the program's own main loop (GLib's), which Qt's event loop drives.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <set>

#include "install/mt_installer.h"
#include "install/voice_installer.h"
#include "tests/install/served_files.h"
#include "ui/kit_buttons.h"
#include "ui/langs_window.h"
#include "ui/settings_window.h"
#include "ui/texts.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

namespace fs = std::filesystem;
using zelvan::test::hubPath;
using zelvan::test::randomBytes;
using zelvan::test::sha256Of;
using zelvan::test::snapshot;
using zelvan::test::tarBz2;

// Must be the same commit in the served hub paths and in manifestOf, or the installer asks for
// files that were never served.
const std::string kCommit = "c0ffee";
// Appended to the list of installed languages in the translation status line.
const std::string kInstalledTail = ". Dịch ngay trên máy, không gửi chữ đi đâu.";

// The values a progress bar took, in order.
struct ProgressSeen {
  // Records every value the bar emits, including intermediate ones a later read of value() would
  // miss.
  explicit ProgressSeen(QProgressBar *bar) {
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [this](int value) { values.push_back(value); });
  }
  // Whether the bar showed the download part-way, never going back.
  bool moved() const {
    // Any step backwards fails at once. Success needs at least one value strictly between 0 and
    // 1000. For example, {0, 250, 1000} passes, {0, 1000} fails for lack of a middle value, and
    // {0, 500, 300} fails for going back.
    bool partWay = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0 && values[i] < values[i - 1]) return false;
      partWay = partWay || (values[i] > 0 && values[i] < 1000);
    }
    return partWay;
  }
  std::vector<int> values;
};

class InstallerRows : public SettingsFileFixture {
 protected:
  // Builds the served tree under the temporary directory and starts the server on it before any
  // file is placed. Each archive is kept as bytes so its digest and size can be pinned later.
  InstallerRows() {
    www = fs::path(dir.path()) / "www";
    server = zelvan::test::startLocalServer(dir / "nginx", www);
    voiceDir = fs::path(dir.path()) / "voice";
    // The 300 << 10 = 307200-byte encoder makes the archive large enough for the slow location to
    // show progress. It is still under a megabyte, so the windows report "khoảng 0 MB".
    model =
        serve("model.tar.bz2", tarBz2({{"vi-model/tokens.txt", "a 1\n"},
                                       {"vi-model/encoder.int8.onnx", randomBytes(300 << 10, 1)}}));
    library = serve("lib.tar.bz2", tarBz2({{"sherpa/lib/libsherpa-onnx-c-api.so", "elf"}}));
    package = serve("packages/ct2.whl", zelvan::test::runtimePackage());
    // The en-vi and en-fr models are large, while vi-en and fr-en are only 1000 bytes, so mainly
    // the English-first files move the bars.
    models = {{"en-vi", {{"model.bin", randomBytes(300 << 10, 3)}, {"joint.spm.model", "spm"}}},
              {"vi-en", {{"model.bin", randomBytes(1000, 4)}, {"joint.spm.model", "spm"}}},
              {"en-fr", {{"model.bin", randomBytes(300 << 10, 5)}, {"joint.spm.model", "spm"}}},
              {"fr-en", {{"model.bin", randomBytes(1000, 6)}, {"joint.spm.model", "spm"}}}};
    // Places each pair's files under the hub path built from the pair, kCommit and the file name.
    for (const auto &[pair, files] : models)
      for (const auto &file : files) serve(hubPath(pair, kCommit, file.name), file.bytes);
  }

  std::string serve(const std::string &path, const std::string &bytes) {
    zelvan::test::writeFile(www / fs::path(path).relative_path(), bytes);
    return bytes;
  }

  // The model through the rate-limited location, so that the bar has time to move.
  VupaVoicePins voicePins(const std::string &modelDigest) const {
    // Calls server->url, so it must run while the server exists. The digest is a parameter so a
    // case can pin one that the served model does not match. The library comes from the fast
    // location with its true digest.
    return {{VupaVoiceAsset{server->url("/slow/model.tar.bz2"), modelDigest,
                            std::int64_t(model.size()), "vi-model", "", "model"},
             VupaVoiceAsset{server->url("/lib.tar.bz2"), sha256Of(library),
                            std::int64_t(library.size()), "sherpa", "lib", "lib"}}};
  }

  // The settings window over the given installers (stand-ins for the others).
  std::unique_ptr<VupaSettingsWindow> settingsWindow(std::shared_ptr<VupaVoiceInstall> voice,
                                                     std::shared_ptr<VupaLanguageJobs> jobs) {
    // A null installer is replaced by a fake, so each test drives only the row it is about.
    auto window = std::make_unique<VupaSettingsWindow>(VupaSettingsServices{
        std::make_shared<FakeLearned>(), voice ? voice : std::make_shared<FakeVoice>(),
        jobs ? jobs : std::make_shared<FakeJobs>(), std::make_shared<FakeUpdates>(),
        std::make_shared<FakeAccessibility>(), "0.1.0", ""});
    // Opening and settling before returning lets the rows show their first status before any
    // check.
    window->open();
    settle();
    return window;
  }

  static QString text(QWidget &window, const char *label) {
    return child<QLabel>(window, label)->text();
  }
  // One minute per wait, for downloads through the rate-limited location.
  static bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 60'000); }

  zelvan::test::TempDir dir;
  fs::path www;
  std::unique_ptr<zelvan::test::NginxServer> server;
  fs::path voiceDir;
  std::string model, library, package;
  zelvan::test::ServedPairs models;
  // Reports 2^40 bytes free, so space checks pass unless a test replaces the probe itself.
  Replaceable<std::int64_t(const fs::path &)>::Scoped roomy{
      freeSpaceProbe(), [](const fs::path &) { return std::int64_t(1) << 40; }};
};

// The button is disabled and the bar shown while the job runs. Becoming enabled again is the sign
// the install finished.
TEST_F(InstallerRows, VoiceTypingInstallsFromTheWindowWithItsProgress) {
  VupaVoiceInstaller installer(voiceDir, voicePins(sha256Of(model)));
  auto window = settingsWindow(voiceInstall(installer), nullptr);
  EXPECT_EQ(text(*window, "voiceStatus"), "Chưa cài. Tải khoảng 0 MB một lần.");
  auto *bar = child<QProgressBar>(*window, "voiceProgress");
  auto *button = child<ZVButton>(*window, "voiceButton");
  ProgressSeen seen(bar);
  click(button);
  EXPECT_EQ(text(*window, "voiceStatus"), "Đang tải…");
  EXPECT_TRUE(bar->isVisibleTo(window.get()));
  EXPECT_FALSE(button->isEnabled());
  ASSERT_TRUE(waitFor([&] { return button->isEnabled(); }));
  EXPECT_EQ(text(*window, "voiceStatus"), "Đã cài, chạy ngay trên máy, không cần mạng");
  EXPECT_TRUE(seen.moved()) << seen.values.size();
  EXPECT_FALSE(bar->isVisibleTo(window.get()));
  EXPECT_FALSE(child<QLabel>(*window, "voiceError")->isVisibleTo(window.get()));
  EXPECT_TRUE(VupaVoiceFiles::isInstalled(voiceDir, voicePins(sha256Of(model))));
}

// Each case runs on the same fixture in order: a model whose digest never matches, then no server
// at all.
TEST_F(InstallerRows, VoiceFailuresAreSaidAndLeaveTheInstalledFilesAlone) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::string digest;  // of the model the pins expect
    std::string message;
  };
  const std::vector<Case> cases = {
      {"another model served", nullptr, std::string(64, 'e'),
       "tệp tải về bị hỏng (sai mã kiểm tra)"},
      {"server down", [this] { server.reset(); }, "",
       "tải không được (không kết nối được tới máy chủ)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the directory an older install, so the snapshot proves a failure neither deletes nor
    // overwrites it.
    zelvan::test::writeFile(voiceDir / "model" / "tokens.txt", "older");
    auto before = snapshot(voiceDir);
    // An empty digest means the real one, so only the server is at fault in that case.
    std::string digest = c.digest.empty() ? sha256Of(model) : c.digest;
    // Built before arrange, because the "server down" case resets the server that voicePins asks
    // for URLs.
    VupaVoicePins pins = voicePins(digest);
    if (c.arrange) c.arrange();
    VupaVoiceInstaller installer(voiceDir, pins);
    auto window = settingsWindow(voiceInstall(installer), nullptr);
    auto *button = child<ZVButton>(*window, "voiceButton");
    click(button);
    ASSERT_TRUE(waitFor([&] { return button->isEnabled(); }));
    EXPECT_EQ(text(*window, "voiceError").toStdString(), texts::voiceFailure(c.message));
    EXPECT_TRUE(child<QLabel>(*window, "voiceError")->isVisibleTo(window.get()));
    EXPECT_EQ(snapshot(voiceDir), before);
  }
}

// The members are initialised in declaration order, and each one uses the one before: files,
// installer, jobs, the settings window, then the languages window.
class LanguageRows : public InstallerRows {
 protected:
  // The callback records each code the engine is told about before its removal. Removals are
  // always confirmed, so the switch tests never block on a dialog.
  LanguageRows()
      : files(fs::path(dir.path()) / "mt", zelvan::test::manifestOf(models, kCommit),
              zelvan::test::runtimePins(package)),
        // The models through the rate-limited location, so that the bars have time to move.
        installer(files, {server->url("/slow"), server->url("")}),
        jobs(
            languageJobs(installer, [this](const std::string &code) { removing.push_back(code); })),
        window(settingsWindow(nullptr, jobs)),
        langs(jobs, &files) {
    langs.confirmRemove = [](const std::string &, std::int64_t) { return true; };
    langs.open();
    settle();
  }
  const VupaLangsWindow::Row &row(const char *code) { return langs.rows().at(code); }
  // Idle once the installer has no job running, which covers queued languages too.
  bool idle() { return !installer.jobRunning(); }

  VupaMTFiles files;
  VupaMTInstaller installer;
  std::shared_ptr<VupaLanguageJobs> jobs;
  std::vector<std::string> removing;
  std::unique_ptr<VupaSettingsWindow> window;
  VupaLangsWindow langs;
};

TEST_F(LanguageRows, TranslationInstallsFromTheSettingsWindowWithItsProgress) {
  // The served files are under a megabyte in all, hence "0 MB".
  EXPECT_EQ(text(*window, "mtStatus"),
            "Chưa cài. Tải khoảng 0 MB một lần; sau đó dịch không cần mạng.");
  auto *bar = child<QProgressBar>(*window, "mtProgress");
  auto *button = child<ZVButton>(*window, "mtButton");
  ProgressSeen seen(bar);
  // Statuses are collected on every poll, since intermediate step texts do not last until the end.
  std::set<std::string> statuses;
  click(button);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(bar->isVisibleTo(window.get()));
  // The languages window shows the same job on the row of Vietnamese.
  EXPECT_FALSE(row("vi").sw->isEnabled());
  EXPECT_TRUE(row("vi").sw->isChecked());
  // The lambda records the current status before checking for idleness, so the last text before
  // idle is also kept.
  ASSERT_TRUE(waitFor([&] {
    statuses.insert(text(*window, "mtStatus").toStdString());
    return idle();
  }));
  settle();
  // The run time, then the two files of each pair; the second is the slow one.
  EXPECT_EQ(statuses.count("Đang tải 2/5…"), 1u);
  EXPECT_TRUE(seen.moved()) << seen.values.size();
  // Only English and Vietnamese are installed by the main button.
  EXPECT_EQ(text(*window, "mtStatus").toStdString(), "Đã cài: Anh, Việt" + kInstalledTail);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(bar->isVisibleTo(window.get()));
  EXPECT_TRUE(row("vi").sw->isChecked());
  EXPECT_TRUE(row("vi").sw->isEnabled());
  EXPECT_EQ(row("vi").hint->text(), "Đã cài · khoảng 0 MB");
}

// French is clicked first, so its job starts. Vietnamese, clicked second, waits. Both finish
// before idle.
TEST_F(LanguageRows, SwitchesAddAndRemoveLanguagesAndTheEngineIsToldFirst) {
  click(row("fr").sw);
  EXPECT_FALSE(row("fr").sw->isEnabled());
  EXPECT_TRUE(row("fr").sw->isChecked());
  // A second language waits for the first.
  click(row("vi").sw);
  EXPECT_EQ(row("vi").hint->text(), "Đang chờ…");
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  // English comes with the first pair, so it is listed even though it has no switch.
  EXPECT_EQ(files.installedLanguages(), (std::vector<std::string>{"en", "vi", "fr"}));
  EXPECT_EQ(row("fr").hint->text(), "Đã cài · khoảng 0 MB");
  EXPECT_EQ(text(*window, "mtStatus").toStdString(), "Đã cài: Anh, Việt, Pháp" + kInstalledTail);

  // The removal is quick: whether its row is seen disabled is a matter of timing.
  click(row("fr").sw);
  EXPECT_FALSE(row("fr").sw->isChecked());
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  // The engine was told about French once, and the en-fr folder is gone afterwards.
  EXPECT_EQ(removing, std::vector<std::string>{"fr"});
  EXPECT_FALSE(fs::exists(files.pairFolder("en-fr")));
  EXPECT_FALSE(row("fr").sw->isChecked());
  EXPECT_TRUE(row("fr").sw->isEnabled());
  EXPECT_EQ(row("fr").hint->text(), "Đã gỡ, lấy lại khoảng 0 MB");
  EXPECT_EQ(text(*window, "mtStatus").toStdString(), "Đã cài: Anh, Việt" + kInstalledTail);
}

// The cases share one fixture and run in order, so the full-disk case runs with the server already
// gone. Its message being the space one shows that the space check comes before any download.
TEST_F(LanguageRows, TranslationFailuresAreSaidAndLeaveTheInstalledFilesAlone) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a model that is not the pinned one",
       [this] { serve(hubPath("vi-en", kCommit, "model.bin"), randomBytes(1000, 99)); },
       "tệp tải về bị hỏng (sai mã kiểm tra)"},
      {"server down", [this] { server.reset(); },
       "tải không được (không kết nối được tới máy chủ)"},
      {"a full disk",
       [] { freeSpaceProbe().replace([](const fs::path &) { return std::int64_t(100'000'000); }); },
       "không đủ chỗ: cần khoảng 500 MB, còn 100 MB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Snapshots what is placed under the root, so the files are checked unchanged after each
    // failure.
    auto before = zelvan::test::placedFiles(files.root());
    c.arrange();
    click(child<ZVButton>(*window, "mtButton"));
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    settle();
    EXPECT_EQ(text(*window, "mtStatus").toStdString(), texts::mtFailure(c.message));
    // The Vietnamese row shows the same message with "Lỗi: " before it, and its switch goes back
    // to off.
    EXPECT_EQ(row("vi").hint->text().toStdString(), "Lỗi: " + c.message);
    EXPECT_FALSE(row("vi").sw->isChecked());
    EXPECT_TRUE(child<ZVButton>(*window, "mtButton")->isEnabled());
    EXPECT_EQ(zelvan::test::placedFiles(files.root()), before);
  }
}

// The languages window refuses before anything is queued when the disk is short.
TEST_F(LanguageRows, TurningALanguageOnWithoutRoomIsRefusedInItsRow) {
  // Replaces the fixture's large free space with 100 MB.
  freeSpaceProbe().replace([](const fs::path &) { return std::int64_t(100'000'000); });
  click(row("fr").sw);
  EXPECT_FALSE(row("fr").sw->isChecked());
  EXPECT_EQ(row("fr").hint->text(), "Không đủ chỗ: cần khoảng 500 MB, còn 100 MB");
  // No job exists for French, so the refusal came before anything was queued.
  EXPECT_FALSE(installer.jobFor("fr"));
}

}  // namespace
}  // namespace zelvan::ui::test
