/*
 * Exercises JsonFileDefaults, a settings store kept in one JSON file. Each test puts something at
 * the path under the fixture's temporary folder: a file, a FIFO, a symlink, or a plain file in the
 * folder's place. It then opens the store and checks values, LogCapture lines, the folder's
 * entries and the notifications posted through the fixture's NotificationCenter. External changes
 * are made with writeFile or writeFileAtomically, and the store picks them up either through its
 * file watch, run by driving the GLib main context with runGlibUntil, or through a direct reload
 * call. Notifications are counted only after countNotifications, so earlier posts are not seen.
 */
#include "platform/json_file_defaults.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/app_id.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "test_support.h"

namespace zelvan {
namespace {
namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

class JsonFileDefaultsTest : public ::testing::Test {
 protected:
  // The settings file sits in a "zelvan" subfolder that nothing here creates, so tests that write
  // first call create_directories, while the others leave it to the store or test the case where
  // it cannot be made.
  fs::path file() const { return folder.path() / "zelvan" / "settings.json"; }
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(file().parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before tests compare them with a
    // fixed vector.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Counts the settings-changed and hotkeys-changed notifications of `center`.
  void countNotifications() {
    // The tokens are kept in the fixture so both observers stay registered until the test ends;
    // delivery stops as soon as a token is released.
    tokens.push_back(center.observe(Notification::settingsChanged, [this] { ++settingsPosts; }));
    tokens.push_back(center.observe(Notification::hotkeysChanged, [this] { ++hotkeysPosts; }));
  }

  // Removed with all its contents when the fixture is destroyed, so each test starts from an empty
  // folder.
  testing::TempFolder folder;
  NotificationCenter center;
  std::vector<NotificationCenter::Token> tokens;
  int settingsPosts = 0;
  int hotkeysPosts = 0;
};

TEST_F(JsonFileDefaultsTest, StandardPathIsUnderXdgConfigHome) {
  testing::ScopedEnv xdg("XDG_CONFIG_HOME", folder.path().string());
  EXPECT_EQ(JsonFileDefaults::standardPath(), file());
}

TEST_F(JsonFileDefaultsTest, WritesAtomicallyPrivatelyAndKeepsWhatItDoesNotKnow) {
  fs::create_directories(file().parent_path());
  // The "future" key is unknown to the store; the test checks that a later write keeps it
  // unchanged.
  writeFile(file(), R"({"future": {"nested": [1, 2]}, "opt.spell": false})");
  {
    // The store lives only inside this block, so it is closed before the folder is listed and the
    // file is inspected.
    JsonFileDefaults defaults(file(), center);
    EXPECT_EQ(defaults.getBool("opt.spell"), false);
    EXPECT_TRUE(
        defaults.apply(Defaults::Changes().setBool("opt.spell", true).setString("mt.other", "fr")));
  }
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.json"});  // no temporary left
  // Only the owner's read and write bits may remain, which is mode 0600.
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  auto saved = Defaults::Json::parse(readFile(file()));
  EXPECT_EQ(saved["future"], (Defaults::Json{{"nested", {1, 2}}}));
  // A second store on the same file sees both the changed key and the new one, which shows that
  // apply saved them to disk.
  JsonFileDefaults reopened(file(), center);
  EXPECT_EQ(reopened.getBool("opt.spell"), true);
  EXPECT_EQ(reopened.getString("mt.other"), "fr");
}

// The name labels the case in test names and in failure messages.
struct CorruptCase {
  const char *name;
  std::string contents;
};
// GoogleTest prints parameters through this overload, so failures show the case name instead of
// contents such as the NUL byte or the 200000 brackets.
void PrintTo(const CorruptCase &c, std::ostream *out) {
  *out << c.name;
}

class CorruptSettings : public JsonFileDefaultsTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

// For each case the store logs "moved aside" and starts empty. A later write then creates a fresh
// settings.json, while the bad bytes survive unchanged in a second file.
TEST_P(CorruptSettings, AreMovedAsideReportedAndNeverOverwritten) {
  fs::create_directories(file().parent_path());
  writeFile(file(), GetParam().contents);
  LogCapture log;
  JsonFileDefaults defaults(file(), center);
  EXPECT_TRUE(log.contains("moved aside"));
  EXPECT_EQ(defaults.getBool("opt.spell"), std::nullopt);
  EXPECT_TRUE(defaults.setBool("opt.spell", false));
  auto names = folderEntries();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "settings.json");
  // An rfind at position 0 that returns 0 is a starts-with check; the text after "corrupt-" is not
  // fixed by the test.
  EXPECT_EQ(names[1].rfind("settings.json.corrupt-", 0), 0u);
  EXPECT_EQ(readFile(file().parent_path() / names[1]), GetParam().contents);
}

// The cases are truncated JSON, valid JSON that is not an object (an array and a string), a NUL
// byte inside braces, and 100000 nested arrays, and every one must be treated as corrupt.
INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptSettings,
    ::testing::Values(CorruptCase{"Truncated", "{\"opt.spell\": fal"},
                      CorruptCase{"Array", "[true]"}, CorruptCase{"Text", "\"text\""},
                      CorruptCase{"NulByte", std::string("{\0}", 3)},
                      CorruptCase{"DeepNesting", "{\"deep\": " + std::string(100000, '[') +
                                                     std::string(100000, ']') + "}"}),
    [](const auto &info) { return info.param.name; });

// 100 << 20 is 104857600 bytes. The store logs "larger than" and moves the file aside without
// reading it; setBool then succeeds because a new file can be written in its place.
TEST_F(JsonFileDefaultsTest, AHugeFileIsMovedAsideUnread) {
  fs::create_directories(file().parent_path());
  writeFile(file(), "{}");
  fs::resize_file(file(), 100 << 20);  // sparse: 100 MB without writing them
  LogCapture log;
  JsonFileDefaults defaults(file(), center);
  EXPECT_TRUE(log.contains("larger than"));
  EXPECT_TRUE(log.contains("moved aside"));
  EXPECT_TRUE(defaults.setBool("opt.spell", false));
}

// A FIFO or a device in the file's place is never opened for reading (it would block or never
// end), never moved and never written over; the values live in memory.
TEST_F(JsonFileDefaultsTest, APathThatIsNoRegularFileIsLeftAlone) {
  fs::create_directories(file().parent_path());
  // The same checks run twice on a freshly removed path: first with a FIFO, then with a symlink to
  // /dev/zero.
  for (bool fifo : {true, false}) {
    fs::remove(file());
    if (fifo) {
      ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", file());
    }
    LogCapture log;
    JsonFileDefaults defaults(file(), center);
    EXPECT_TRUE(log.contains("not a regular file")) << fifo;
    // Nothing can be saved, so setBool answers false, yet the value still reads back from memory.
    EXPECT_FALSE(defaults.setBool("opt.spell", false));
    EXPECT_EQ(defaults.getBool("opt.spell"), false);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.json"});
    // In the FIFO pass the path must still be a FIFO, which shows it was neither replaced nor
    // moved.
    EXPECT_EQ(fs::is_fifo(file()), fifo);
  }
}

TEST_F(JsonFileDefaultsTest, AnEmptyFileIsEmptySettings) {
  fs::create_directories(file().parent_path());
  // A file holding only whitespace counts as empty settings: nothing is logged and nothing is
  // moved aside.
  writeFile(file(), " \n");
  LogCapture log;
  JsonFileDefaults defaults(file(), center);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.json"});
}

TEST_F(JsonFileDefaultsTest, AFailedWriteIsReportedAndTheValueStillApplies) {
  // A plain file named "zelvan" takes the folder's place, so creating the settings folder fails
  // and every save reports "cannot create".
  writeFile(folder.path() / "zelvan", "a file where the folder should be");
  LogCapture log;
  JsonFileDefaults defaults(file(), center);
  EXPECT_FALSE(defaults.setBool("opt.spell", false));
  EXPECT_TRUE(log.contains("cannot create"));
  EXPECT_EQ(defaults.getBool("opt.spell"), false);
}

TEST_F(JsonFileDefaultsTest, WithoutAHomeSettingsLiveInMemory) {
  // HOME "/" with a relative XDG_CONFIG_HOME, which is ignored, yields
  // "/.config/zelvan/settings.json".
  testing::ScopedEnv home("HOME", "/");
  testing::ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(JsonFileDefaults::standardPath(), "/.config/zelvan/settings.json");
  LogCapture log;
  // An empty path means no file at all: the store logs "kept in memory only" and every setBool
  // answers false.
  JsonFileDefaults defaults("", center);
  EXPECT_TRUE(log.contains("kept in memory only"));
  EXPECT_FALSE(defaults.setBool("opt.spell", false));
  EXPECT_EQ(defaults.getBool("opt.spell"), false);
}

// The test has three phases: an atomic replace, an in-place rewrite and a removal, and each must
// be read and announced through settingsChanged.
TEST_F(JsonFileDefaultsTest, AChangeByAnotherProcessIsReadAndAnnouncedOwnWritesAreNot) {
  JsonFileDefaults defaults(file(), center);
  countNotifications();
  defaults.setBool("opt.learn", false);  // our own write: the watch sees it but must stay quiet
  ASSERT_FALSE(writeFileAtomically(file(), R"({"opt.learn": false, "hotkey.voice": ":9"})", 0600));
  ASSERT_TRUE(testing::runGlibUntil([&] { return settingsPosts > 0; }));
  // Exactly one post shows that the store's own write before it stayed quiet.
  EXPECT_EQ(settingsPosts, 1);
  // The new "hotkey.voice" value also posts hotkeysChanged.
  EXPECT_EQ(hotkeysPosts, 1);
  EXPECT_EQ(defaults.getString("hotkey.voice"), ":9");

  writeFile(file(), R"({"opt.learn": true})");  // rewritten in place, as an editor would
  ASSERT_TRUE(testing::runGlibUntil([&] { return settingsPosts > 1; }));
  EXPECT_EQ(defaults.getBool("opt.learn"), true);

  fs::remove(file());
  ASSERT_TRUE(testing::runGlibUntil([&] { return settingsPosts > 2; }));
  // Removing the file drops the stored values rather than keeping the old ones.
  EXPECT_FALSE(defaults.isStored("opt.learn"));
}

TEST_F(JsonFileDefaultsTest, AWriteKeepsAnExternalChangeNotYetNoticed) {
  JsonFileDefaults defaults(file(), center);
  countNotifications();
  defaults.setBool("method.vni", true);
  // Another process writes; this one changes another key before its file watch has run.
  ASSERT_FALSE(writeFileAtomically(file(), R"({"method.vni": true, "opt.spell": false})", 0600));
  // No main-loop iteration happens before this save, so the watch has not seen the other process's
  // file. The saved result must still hold that process's "opt.spell".
  defaults.setBool("opt.punct", false);
  auto saved = Defaults::Json::parse(readFile(file()));
  EXPECT_EQ(saved,
            (Defaults::Json{{"method.vni", true}, {"opt.spell", false}, {"opt.punct", false}}));
  EXPECT_EQ(settingsPosts, 1);  // the other process's change was announced when it was read
}

// Files cannot grow on a full disk; RLIMIT_FSIZE gives the same failures (EFBIG) for real.
class FullDisk {
 public:
  // Saves the file-size limit, ignores SIGXFSZ, whose default action would end the process when a
  // write passes the limit, and sets the soft limit to 0 so that any write growing a file fails
  // with EFBIG.
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, and the hard limit is kept, so the destructor can raise it
    // back without privileges.
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  // Undoes the constructor in reverse order: the limit first, then the signal disposition.
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  // The class cannot be copied, so the limit and the signal disposition are restored exactly once.
  FullDisk(const FullDisk &) = delete;
  FullDisk &operator=(const FullDisk &) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

TEST_F(JsonFileDefaultsTest, ValuesThatCannotBeSavedStayChosenAcrossRereads) {
  JsonFileDefaults defaults(file(), center);
  ASSERT_TRUE(defaults.setBool("method.vni", true));
  countNotifications();
  writeFile(file(), "{oops");  // another process
  LogCapture log;
  {
    FullDisk full;
    defaults.reload();  // moves the bad file aside; putting the values back fails
    EXPECT_TRUE(log.contains("moved aside"));
    EXPECT_TRUE(log.contains("cannot save settings"));
    // The bad file was moved aside and the write that should have replaced it failed, so no file
    // is left at the path.
    EXPECT_FALSE(fs::exists(file()));
    defaults.reload();  // the file is gone now, as the watch then reports
    EXPECT_EQ(defaults.getBool("method.vni"), true);
    // The disk is still full, so the value is kept in memory and setBool answers false.
    EXPECT_FALSE(defaults.setBool("opt.spell", false));
  }
  // Another process writes a value of its own; the unsaved ones stay, and are saved later.
  ASSERT_FALSE(writeFileAtomically(file(), R"({"opt.learn": false})", 0600));
  // The limit is restored by now. The reload takes "opt.learn" from the file, while "method.vni"
  // and "opt.spell", which were never saved, stay chosen.
  defaults.reload();
  EXPECT_EQ(defaults.getBool("method.vni"), true);
  EXPECT_EQ(defaults.getBool("opt.spell"), false);
  EXPECT_EQ(defaults.getBool("opt.learn"), false);
  // This save succeeds and writes all four keys, the unsaved ones included.
  EXPECT_TRUE(defaults.setBool("opt.punct", false));
  EXPECT_EQ(
      Defaults::Json::parse(readFile(file())),
      (Defaults::Json{
          {"method.vni", true}, {"opt.spell", false}, {"opt.learn", false}, {"opt.punct", false}}));
  EXPECT_EQ(settingsPosts, 1);  // only for the other process's value
}

// After the store's own write, a corrupt in-place rewrite is noticed by the watch. It is moved
// aside, nothing is announced, "opt.punct" keeps its last good value, and the file is written
// again with that value.
TEST_F(JsonFileDefaultsTest, ACorruptExternalChangeIsMovedAsideAndTheLastGoodValuesStay) {
  JsonFileDefaults defaults(file(), center);
  countNotifications();
  defaults.setBool("opt.punct", false);
  LogCapture log;
  writeFile(file(), "{oops");
  ASSERT_TRUE(testing::runGlibUntil([&] { return log.contains("moved aside"); }));
  EXPECT_EQ(settingsPosts, 0);
  EXPECT_EQ(defaults.getBool("opt.punct"), false);
  EXPECT_EQ(Defaults::Json::parse(readFile(file()))["opt.punct"], false);
}

}  // namespace
}  // namespace zelvan
