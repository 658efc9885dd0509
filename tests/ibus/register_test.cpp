// The zelvan program's command line, run against temporary user folders.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/ibus/preload.h"
#include "frontends/ibus/registration.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Missing parent folders are created first, so a test can write the keyfile deep under config.
void writeFile(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class Register : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh private folder, which TearDown removes even after failed assertions.
    char pattern[] = "/tmp/zelvan-register-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "config");
  }
  void TearDown() override { fs::remove_all(root); }

  // Runs the program with the arguments; its exit status, its standard error in errors.
  int run(std::vector<std::string> args, const fs::path &dataHome) {
    // The program path goes first as argv[0]; the child gets only the environment below, so
    // nothing from the test's own session reaches it.
    args.insert(args.begin(), ZELVAN_PROGRAM);
    std::vector<std::string> env = {
        "HOME=" + root.string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
        "XDG_DATA_HOME=" + dataHome.string(), "GSETTINGS_BACKEND=keyfile",
        // No ibus-daemon is reachable: nothing to refresh.
        "IBUS_ADDRESS=unix:path=" + (root / "no-ibus").string()};
    std::vector<char *> argv, envp;
    for (auto &a : args) argv.push_back(a.data());
    for (auto &e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    gchar *err = nullptr;
    gint status = -1;
    // Without a PATH search flag argv[0] is used as given; standard output is discarded and
    // standard error captured into errors.
    g_spawn_sync(nullptr, argv.data(), envp.data(), G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                 nullptr, &err, &status, nullptr);
    errors = err ? err : "";
    g_free(err);
    // Any status that is not a normal exit, including the initial -1, is returned as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path keyfile() const { return root / "config/glib-2.0/settings/keyfile"; }

  fs::path root;
  std::string errors;
};

TEST_F(Register, InstallsTheComponentForTheUserAndEnablesTheEngineOnce) {
  writeFile(keyfile(), "[desktop/ibus/general]\npreload-engines=['xkb:us::eng']\n");
  fs::path data = root / "data";
  // --register runs twice, the first time with other arguments around it; the preload check below
  // expects zelvan to appear only once.
  ASSERT_EQ(run({"foo", "--register", "bar"}, data), 0) << errors;
  ASSERT_EQ(run({"--register"}, data), 0) << errors;

  std::string component = readFile(data / "ibus/component/zelvan.xml");
  std::string program = fs::path(ZELVAN_PROGRAM).string();
  // The program path is single-quoted inside exec.
  EXPECT_NE(component.find("<exec>'" + program + "' --ibus</exec>"), std::string::npos)
      << component;
  EXPECT_NE(component.find("<name>zelvan</name>"), std::string::npos);
  EXPECT_NE(component.find("<language>vi</language>"), std::string::npos);
  // The environment.d file must hold exactly what componentPathSetting gives for the user's
  // component folder.
  EXPECT_EQ(readFile(root / "config/environment.d/60-zelvan-ibus.conf"),
            componentPathSetting(data / "ibus/component"));
  EXPECT_NE(readFile(keyfile()).find("preload-engines=['xkb:us::eng', 'zelvan']"),
            std::string::npos)
      << readFile(keyfile());
}

TEST_F(Register, ReportsAComponentThatCannotBeWrittenAndFails) {
  // A plain file where the data folder should be makes the component install fail; the keyfile
  // must then not exist, so nothing is enabled after that failure.
  writeFile(root / "data", "a file where the data folder should be");
  EXPECT_EQ(run({"--register"}, root / "data"), 1);
  EXPECT_NE(errors.find("zelvan: installing the IBus component"), std::string::npos) << errors;
  EXPECT_NE(errors.find("failed"), std::string::npos);
  EXPECT_FALSE(fs::exists(keyfile()));
}

TEST_F(Register, ServerWithoutIBusReportsItAndFails) {
  // IBUS_ADDRESS points at a socket that does not exist, so --ibus cannot connect.
  EXPECT_EQ(run({"--ibus"}, root / "data"), 1);
  EXPECT_NE(errors.find("zelvan: cannot connect to ibus-daemon"), std::string::npos) << errors;
}

TEST(ComponentDescription, EscapesTheProgramPathForXml) {
  std::string text = componentDescription("'/opt/a&b/zelvan'", "/icons/<z>.svg");
  // & is escaped inside exec while the quotes stay as they are; < and > are escaped in the icon
  // path.
  EXPECT_NE(text.find("<exec>'/opt/a&amp;b/zelvan' --ibus</exec>"), std::string::npos) << text;
  EXPECT_NE(text.find("<icon>/icons/&lt;z&gt;.svg</icon>"), std::string::npos);
}

// An empty preload list means "the keyboard alone" to the panel: zelvan goes in after it.
TEST(PreloadList, KeepsTheEnginesThereAndGivesAnEmptyListTheKeyboardFirst) {
  using List = std::vector<std::string>;
  // An empty list gets the keyboard engine ahead of zelvan; a list that already holds zelvan comes
  // back unchanged.
  EXPECT_EQ(withEngine({}, "zelvan", "xkb:de::deu"), (List{"xkb:de::deu", "zelvan"}));
  EXPECT_EQ(withEngine({"xkb:us::eng", "anthy"}, "zelvan", "xkb:de::deu"),
            (List{"xkb:us::eng", "anthy", "zelvan"}));
  EXPECT_EQ(withEngine({"zelvan"}, "zelvan", "xkb:de::deu"), (List{"zelvan"}));
}

TEST(PreloadList, FindsTheEngineOfTheFirstLayout) {
  std::vector<std::string> components = {
      "<engines><engine><name>xkb:us::eng</name></engine>"
      "<engine><name>xkb:de:deadacute:deu</name></engine>"
      "<engine><name>xkb:de::deu</name></engine></engines>"};
  // firstLayout takes the first layout and the first variant of comma-separated lists; a layout
  // with no matching engine, such as xx, falls back to xkb:us::eng.
  EXPECT_EQ(keyboardEngine(components, firstLayout("de,us", "")), "xkb:de::deu");
  EXPECT_EQ(keyboardEngine(components, firstLayout("de", "deadacute,")), "xkb:de:deadacute:deu");
  EXPECT_EQ(keyboardEngine(components, firstLayout("xx", "")), "xkb:us::eng");
}

}  // namespace
}  // namespace zelvan
