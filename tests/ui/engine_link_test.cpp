// The settings program against a real zelvan, started by a private ibus-daemon on a private
// session bus: the learned data over zelvan's control interface, zelvan's translation helper
// stopped before a language is removed, and the input menu's "Cài đặt zelvan…", which commits
// the word being typed and opens one settings program.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLabel>
#include <csignal>
#include <fstream>

#include "field_client.h"
#include "frontends/ibus/control_bus.h"
#include "host/settings.h"
#include "installed_pairs.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "private_ibus.h"
#include "test_panel.h"
#include "ui/engine_bus.h"
#include "ui/kit_buttons.h"
#include "ui/settings_window.h"
#include "ui_fixture.h"

namespace zelvan::ui::test {
namespace {

using zelvan::test::FieldClient;
using zelvan::test::InstalledPairs;
using zelvan::test::pollUntil;
using zelvan::test::PrivateIBus;
using zelvan::test::TestPanel;

namespace fs = std::filesystem;

bool onBus(const std::string &name) {
  auto *bus = QDBusConnection::sessionBus().interface();
  return bus && bus->isServiceRegistered(QString::fromStdString(name)).value();
}

std::optional<uint> ownerPid(const std::string &name) {
  auto reply = QDBusConnection::sessionBus().interface()->servicePid(QString::fromStdString(name));
  if (!reply.isValid()) return std::nullopt;
  return reply.value();
}

// One private bus for the whole program: Qt connects to the session bus once per process.
class EngineLink : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // zelvan (which inherits this environment) translates with the test run time.
    pairs = new InstalledPairs({{"en-vi", "Hello world.\tXin chào thế giới.\n"}, {"vi-en", ""}});
    for (const auto &[name, value] : pairs->environment()) ::setenv(name.c_str(), value.c_str(), 1);
    ibus = new PrivateIBus;
    if (!ibus->ok()) return;
    learnedFile = fs::path(ibus->environment().at("XDG_DATA_HOME")) / "zelvan" / "user.tsv";
    fs::create_directories(learnedFile.parent_path());
    std::ofstream(learnedFile) << "# zelvan learned data v1\np\tvieejt\t3\np\tddi\t2\n";
    setenv("DBUS_SESSION_BUS_ADDRESS", ibus->environment().at("DBUS_SESSION_BUS_ADDRESS").c_str(),
           1);
  }
  static void TearDownTestSuite() {
    delete ibus;
    ibus = nullptr;
    delete pairs;
    pairs = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ibus->ok()) << ibus->error();
    // The window's settings stay in memory, away from the user's own file.
    Defaults::setStandard(std::make_shared<MemoryDefaults>());
    VupaSettingsStore::registerDefaults();
    field = std::make_unique<FieldClient>(ibus->bus());
    ASSERT_TRUE(field->ok()) << field->error();
    ASSERT_TRUE(pollUntil([] { return onBus(controlBusName()); }));
  }

  static InstalledPairs *pairs;
  static PrivateIBus *ibus;
  static fs::path learnedFile;
  std::unique_ptr<FieldClient> field;
};

InstalledPairs *EngineLink::pairs = nullptr;
PrivateIBus *EngineLink::ibus = nullptr;
fs::path EngineLink::learnedFile;

TEST_F(EngineLink, TheInterfaceDescribesItself) {
  QDBusMessage introspect = QDBusMessage::createMethodCall(
      QString::fromStdString(controlBusName()), QString::fromStdString(controlObjectPath()),
      "org.freedesktop.DBus.Introspectable", "Introspect");
  QDBusReply<QString> xml = QDBusConnection::sessionBus().call(introspect);
  ASSERT_TRUE(xml.isValid()) << xml.error().message().toStdString();
  EXPECT_TRUE(xml.value().contains("LearnedCount"));
  EXPECT_TRUE(xml.value().contains("ClearLearned"));
  EXPECT_TRUE(xml.value().contains("StopTranslation"));
}

TEST_F(EngineLink, TheWindowShowsAndClearsWhatZelvanLearned) {
  VupaSettingsWindow window(VupaSettingsServices{
      engineLearnedData(), std::make_shared<FakeVoice>(), std::make_shared<FakeJobs>(),
      unavailableUpdates(), std::make_shared<FakeAccessibility>(), "0.1.0", ""});
  window.confirmClear = [] { return true; };
  window.open();
  auto *label = child<QLabel>(window, "learnedLabel");
  EXPECT_EQ(label->text(), "2  mục, chỉ lưu trên máy này");
  click(child<ZVButton>(window, "clearButton"));
  EXPECT_EQ(label->text(), "0  mục, chỉ lưu trên máy này");
  EXPECT_FALSE(fs::exists(learnedFile));
}

bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return stat >> pidField >> name >> state && state != "Z";
}

// Before the settings program removes a language, zelvan stops the helper that has its models
// loaded; the next translation starts a fresh one.
TEST_F(EngineLink, ZelvanStopsItsTranslationHelperBeforeALanguageIsRemoved) {
  TestPanel panel(ibus->bus());
  ASSERT_TRUE(panel.ok());
  const std::string offer = "EN→VI  Xin chào thế giới.   (Tab: thay · Esc: bỏ)";
  auto translate = [&] {
    field->setText("Hello world.");
    EXPECT_TRUE(field->press(IBUS_KEY_y, IBUS_CONTROL_MASK | IBUS_MOD1_MASK));
    EXPECT_TRUE(pollUntil([&] { return panel.lookupTable() == offer; })) << panel.lookupTable();
    EXPECT_TRUE(field->press(IBUS_KEY_Escape));
  };
  translate();
  ASSERT_EQ(pairs->helperPids().size(), 1u);
  pid_t helper = pairs->helperPids()[0];
  EXPECT_TRUE(running(helper));
  tellEngineTranslationChanging();
  EXPECT_TRUE(pollUntil([&] { return !running(helper); }));
  translate();
  EXPECT_EQ(pairs->helperPids().size(), 2u);
}

TEST_F(EngineLink, MenuItemCommitsTheWordAndOpensOneSettingsProgram) {
  TestPanel panel(ibus->bus());
  ASSERT_TRUE(panel.ok());
  ASSERT_TRUE(pollUntil([&] { return panel.property("openSettings") != nullptr; }));
  field->type("ddi");
  panel.activate("openSettings", PROP_STATE_UNCHECKED);
  ASSERT_TRUE(pollUntil([this] { return field->text() == "đi"; }));
  std::string settings = appId(".Settings");
  ASSERT_TRUE(pollUntil([&] { return onBus(settings); }));
  auto first = ownerPid(settings);
  ASSERT_TRUE(first);
  // A second start finds the first and ends; the first stays.
  panel.activate("openSettings", PROP_STATE_UNCHECKED);
  pollUntil([] { return false; }, 2);
  EXPECT_EQ(ownerPid(settings), first);
  kill(static_cast<pid_t>(*first), SIGTERM);
  EXPECT_TRUE(pollUntil([&] { return !onBus(settings); }));
}

}  // namespace
}  // namespace zelvan::ui::test
