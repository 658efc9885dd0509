// zelvan --register in a user account whose IBus session runs: the preload list it leaves, and
// whether the running ibus-daemon lists zelvan afterwards.
#include <gtest/gtest.h>

#include <fstream>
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

// Whether the daemon lists zelvan, asked by a client of its own: the test's connection ends when
// the daemon restarts.
bool listsZelvan(const PrivateIBus &ibus) {
  return ibus.run({"ibus", "list-engine"}).out.find("zelvan") != std::string::npos;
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
  std::string errors = ibus.run({ZELVAN_PROGRAM, "--register"},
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
