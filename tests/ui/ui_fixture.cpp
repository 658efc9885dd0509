/*
 * Test helpers for the window tests. `settle` and `click` drive Qt's event loop, and the fakes
 * answer from plain maps and fields. `NoUpdates` fails every request, `MTFolder` builds a
 * translation folder, and `SettingsFileFixture` points the process-wide `Defaults` at a JSON file
 * in a fresh temporary folder. A fixture must be constructed before any window that reads settings
 * is built. Its destructor puts memory defaults back before it deletes the folder, so the
 * process's settings no longer point into the removed folder.
 */
#include "ui_fixture.h"

#include <QApplication>
#include <QTest>
#include <fstream>
#include <sstream>

#include "host/settings.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/json_file_defaults.h"
#include "platform/notification_center.h"
#include "translate/languages.h"

namespace zelvan::ui::test {

// `processEvents` alone does not run deferred deletions, so each round sends them first. Three
// rounds also let events posted while handling earlier ones run. Work that needs more rounds is
// left queued.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// The `ASSERT` only returns from this helper on a null button. The caller's test goes on and fails
// at its next check.
void click(QAbstractButton *button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
}

// A code with no entry in `jobs` means no job, the same as an installer with nothing queued for
// that language.
std::optional<VupaLanguageJobs::Job> FakeJobs::job(std::string_view code) const {
  auto found = jobs.find(std::string(code));
  if (found == jobs.end()) return std::nullopt;
  return found->second;
}

// An empty `optional` means no message for the code.
std::optional<std::string> FakeJobs::message(std::string_view code) const {
  auto found = messages.find(std::string(code));
  if (found == messages.end()) return std::nullopt;
  return found->second;
}

namespace {

// These updates fail every request. `check()` stores a failed state carrying the fixed reason and
// posts `updateChanged` so an open window re-reads it. `install()` calls `done` with that reason
// at once and never reports progress.
class NoUpdates final : public VupaUpdates {
 public:
  VupaUpdateState state() const override { return state_; }
  void check() override {
    state_ = {VupaUpdateState::Check::failed, "", "", kUnavailable};
    NotificationCenter::defaultCenter().post(Notification::updateChanged);
  }
  void install(VupaProgress, VupaCompletion done) override { done(kUnavailable); }

 private:
  static constexpr const char *kUnavailable = "bản này chưa có trình cài đặt";
  VupaUpdateState state_;
};

// Each catalogue language except English gets two pairs, "en-X" and "X-en". Each pair lists one
// `model.bin` of `pairBytes` and placeholder hashes, so the sizes the windows show come from
// `pairBytes`.
VupaMTManifest everyLanguage(std::int64_t pairBytes) {
  VupaMTManifest manifest;
  for (const auto &language : VupaLanguages::catalogue()) {
    if (language.code == "en") continue;
    std::string code(language.code);
    for (const auto &pair : {"en-" + code, code + "-en"}) {
      manifest[pair] = {"c0ffee", pairBytes, {{"model.bin", std::string(64, 'b'), pairBytes}}};
    }
  }
  return manifest;
}

// Creates the parent folders first because `std::ofstream` does not, and would leave the file
// unwritten.
void writeFile(const std::filesystem::path &file, const std::string &text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

MTFolder::MTFolder(const std::filesystem::path &root, std::int64_t pairBytes)
    : files(root, everyLanguage(pairBytes), {std::string(64, 'a'), "libct2.so"}) {}

// Writes the shared library and runtime marker, then the model and marker for both pairs of the
// language, so `files` reports it as installed.
void MTFolder::install(const std::string &code) {
  writeFile(files.libFolder() / "libct2.so", "library");
  files.writeRuntimeMarker();
  for (const auto &pair : {"en-" + code, code + "-en"}) {
    writeFile(files.pairFolder(pair) / "model.bin", "model");
    files.writePairMarker(pair);
  }
}

// `mkdtemp` replaces the six X's in place with a unique name. The defaults are registered after
// `setStandard`, so they go into the new file-backed store.
SettingsFileFixture::SettingsFileFixture() {
  char pattern[] = "/tmp/zelvan-ui-XXXXXX";
  folder_ = mkdtemp(pattern);
  file_ = folder_ / "settings.json";
  Defaults::setStandard(std::make_shared<JsonFileDefaults>(file_));
  VupaSettingsStore::registerDefaults();
}

SettingsFileFixture::~SettingsFileFixture() {
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// A missing or empty file reads as an empty object, so a test can call `contains` before anything
// has been written.
nlohmann::json SettingsFileFixture::onDisk() const {
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().empty() ? nlohmann::json::object() : nlohmann::json::parse(text.str());
}

std::shared_ptr<VupaUpdates> unavailableUpdates() {
  return std::make_shared<NoUpdates>();
}

}  // namespace zelvan::ui::test
