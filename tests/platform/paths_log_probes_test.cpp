/*
 * Tests the folder lookups, the log prefix and the replaceable probe. configHome and
 * applicationSupport follow their XDG variable only when it holds an absolute path, and otherwise
 * fall under HOME. homeDirectory stays absolute when HOME is empty. logLine writes its text
 * literally after a prefix. A Scoped replacement of secureInputProbe lasts only for its scope.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/probes.h"
#include "test_support.h"

namespace zelvan {
namespace {

struct FolderCase {
  const char *name;
  std::optional<std::string> xdg;
  std::string expected;  // "~" stands for HOME
};

void PrintTo(const FolderCase &c, std::ostream *out) {
  *out << c.name;
}

class XdgFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(XdgFolders, FollowTheVariableElseTheHomeDefault) {
  const auto &c = GetParam();
  testing::ScopedEnv home("HOME", "/home/tester");
  // Both variables get the same value in each case, so one expectation covers both folders.
  testing::ScopedEnv config("XDG_CONFIG_HOME", c.xdg);
  testing::ScopedEnv data("XDG_DATA_HOME", c.xdg);
  // With "~" the expected value is HOME joined with the default tail; any other expected value is
  // used as it stands.
  auto expand = [&](std::string tail) {
    return c.expected == "~" ? "/home/tester/" + tail : c.expected;
  };
  EXPECT_EQ(configHome(), expand(".config"));
  EXPECT_EQ(applicationSupport(), expand(".local/share"));
}

// Empty and relative values are ignored just like an unset variable.
INSTANTIATE_TEST_SUITE_P(Cases, XdgFolders,
                         ::testing::Values(FolderCase{"Set", "/x/y", "/x/y"},
                                           FolderCase{"Unset", std::nullopt, "~"},
                                           FolderCase{"Empty", "", "~"},
                                           FolderCase{"Relative", "rel/dir", "~"}),
                         [](const auto &info) { return info.param.name; });

TEST(Paths, EmptyHomeFallsBackToThePasswordDatabase) {
  testing::ScopedEnv home("HOME", "");
  testing::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_TRUE(homeDirectory().is_absolute());
  EXPECT_EQ(configHome(), homeDirectory() / ".config");
}

TEST(Paths, ExecutableDirectoryHoldsThisTest) {
  // Passes only when the test binary is named platform_tests.
  EXPECT_TRUE(std::filesystem::exists(executableDirectory() / "platform_tests"));
}

TEST(Log, LinesArePrefixedAndFormatCharactersStayText) {
  LogCapture log;
  // If this text were used as a printf format, %s and %n would be read as directives; the captured
  // line shows them as plain text.
  logLine("loaded %s %n entries");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"zelvan: loaded %s %n entries"});
}

TEST(Probes, AScopedReplacementIsUndoneAndEmptyRestoresTheStandard) {
  EXPECT_FALSE(secureInputProbe()());
  {
    Replaceable<bool()>::Scoped secure(secureInputProbe(), [] { return true; });
    EXPECT_TRUE(secureInputProbe()());
    {
      // A nullptr replacement brings back the standard probe, which answers false; when this inner
      // scope ends, the outer replacement returns.
      Replaceable<bool()>::Scoped standard(secureInputProbe(), nullptr);
      EXPECT_FALSE(secureInputProbe()());
    }
    EXPECT_TRUE(secureInputProbe()());
  }
  EXPECT_FALSE(secureInputProbe()());
}

}  // namespace
}  // namespace zelvan
