// zelvan --register in a user account whose IBus session runs: the preload list it leaves, and
// whether the running ibus-daemon lists zelvan afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "private_ibus.h"

namespace zelvan::test {
namespace {

namespace fs = std::filesystem;

struct Account {
  const char *name;
  Components components;     // what the running daemon reads
  const char *preload;       // the preload list before, none when never set
  const char *preloadAfter;  // and after
  bool listedAfter;          // whether the running daemon lists zelvan afterwards
};

void PrintTo(const Account &a, std::ostream *out) {
  *out << a.name;
}

std::string contentsOf(const fs::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Output {
  std::string out, errors;
};

// Runs the program in the session's environment with the settings given changed.
Output runIn(const PrivateIBus &ibus, std::vector<std::string> argv,
             const std::map<std::string, std::string> &changed) {
  auto settings = ibus.environment();
  for (const auto &[name, value] : changed) settings[name] = value;
  std::vector<std::string> env;
  for (const auto &[name, value] : settings) env.push_back(name + "=" + value);
  std::vector<char *> envp, args;
  for (auto &e : env) envp.push_back(e.data());
  for (auto &a : argv) args.push_back(a.data());
  envp.push_back(nullptr);
  args.push_back(nullptr);
  gchar *out = nullptr, *errors = nullptr;
  g_spawn_sync(nullptr, args.data(), envp.data(), G_SPAWN_SEARCH_PATH_FROM_ENVP, nullptr, nullptr,
               &out, &errors, nullptr, nullptr);
  Output output{out ? out : "", errors ? errors : ""};
  g_free(out);
  g_free(errors);
  return output;
}

// Whether the daemon lists zelvan, asked by a client of its own: the test's connection ends when
// the daemon restarts.
bool listsZelvan(const PrivateIBus &ibus) {
  return runIn(ibus, {"ibus", "list-engine"}, {}).out.find("zelvan") != std::string::npos;
}

class RegisterWithRunningDaemon : public ::testing::TestWithParam<Account> {};

TEST_P(RegisterWithRunningDaemon, KeepsTheUsersEnginesAndListsZelvanWhenItCan) {
  const Account &a = GetParam();
  PrivateIBus ibus(a.components);
  ASSERT_TRUE(ibus.ok()) << ibus.error();
  fs::path keyfile = ibus.home() / "config/glib-2.0/settings/keyfile";
  if (a.preload) {
    fs::create_directories(keyfile.parent_path());
    std::ofstream(keyfile) << "[desktop/ibus/general]\npreload-engines=" << a.preload << "\n";
  }
  ASSERT_FALSE(listsZelvan(ibus));

  // The settings in a file, and the keyboard layout as Wayland compositors read it.
  std::string errors = runIn(ibus, {ZELVAN_PROGRAM, "--register"},
                             {{"GSETTINGS_BACKEND", "keyfile"}, {"XKB_DEFAULT_LAYOUT", "de"}})
                           .errors;
  EXPECT_NE(contentsOf(keyfile).find(std::string("preload-engines=") + a.preloadAfter),
            std::string::npos)
      << contentsOf(keyfile);
  if (a.listedAfter) {
    EXPECT_TRUE(pollUntil([&] { return listsZelvan(ibus); })) << errors;
    EXPECT_EQ(errors.find("log out"), std::string::npos) << errors;
  } else {
    EXPECT_NE(errors.find("zelvan: IBus lists zelvan after the next login"), std::string::npos)
        << errors;
    // Not restarted for nothing: the test's own connection still stands.
    EXPECT_TRUE(ibus_bus_is_connected(ibus.bus()));
    EXPECT_FALSE(listsZelvan(ibus));
  }
}

INSTANTIATE_TEST_SUITE_P(Accounts, RegisterWithRunningDaemon,
                         ::testing::Values(Account{"FreshBeforeLogin", Components::system, nullptr,
                                                   "['xkb:de::deu', 'zelvan']", false},
                                           Account{"EmptyListAfterLogin", Components::systemAndUser,
                                                   "@as []", "['xkb:de::deu', 'zelvan']", true},
                                           Account{"FilledAfterLogin", Components::systemAndUser,
                                                   "['xkb:us::eng', 'xkb:fr::fra']",
                                                   "['xkb:us::eng', 'xkb:fr::fra', 'zelvan']",
                                                   true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::test
