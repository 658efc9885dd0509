// The wire protocol of the real zelvanMT program, driven over pipes. This build has no
// translation run time, so every well-formed request ends in a load error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mt/pair_fixture.h"

namespace zelvan::mt::test {
namespace {

constexpr const char *kPingEmpty = R"({"ok":true,"loaded":[]})";
constexpr const char *kUnknownCommand = R"({"ok":false,"error":"unknown command"})";
constexpr const char *kBadCount = R"({"ok":false,"error":"bad count"})";
constexpr const char *kUnknownPair = R"({"ok":false,"error":"unknown pair"})";
constexpr const char *kEofInside = R"({"ok":false,"error":"eof inside a request"})";
constexpr const char *kNoRuntime =
    R"({"ok":false,"error":"translation run time is not built in: zelvanMT was built without CTranslate2"})";

class Protocol : public ::testing::Test {
 protected:
  TempDir models_;
  ChildProcess helper_{{ZELVAN_MT_PROGRAM, "--models", models_.path()}};

  // Sends `input`, then "ping", and expects `replies` followed by the ping reply: a request that
  // read too many or too few lines would put the stream out of step and fail here.
  void expectInStep(const std::string &input, const std::vector<std::string> &replies) {
    ASSERT_TRUE(helper_.write(input + "ping\n"));
    for (const std::string &reply : replies) EXPECT_EQ(helper_.readLine(), reply) << input;
    EXPECT_EQ(helper_.readLine(), kPingEmpty) << input;
  }
};

TEST_F(Protocol, PingAndUnloadWithNothingLoaded) {
  expectInStep("ping\nunload\n", {kPingEmpty, R"({"ok":true})"});
}

TEST_F(Protocol, UnknownCommands) {
  for (const char *line :
       {"", "PING", "ping ", " ping", "tr", "quit\r", "unload ", "tr\ten-vi 1"}) {
    expectInStep(std::string(line) + "\n", {kUnknownCommand});
  }
}

TEST_F(Protocol, BadCountReadsNoTextLines) {
  // The line after each request is a command, so it must be answered as one.
  for (const char *line : {"tr en-vi 0", "tr en-vi 1001", "tr en-vi", "tr en-vi ", "tr en-vi -1",
                           "tr en-vi x", "tr ", "tr en-vi 99999999999999999999999"}) {
    expectInStep(std::string(line) + "\nunload\n", {kBadCount, R"({"ok":true})"});
  }
}

TEST_F(Protocol, UnknownPairIsAnsweredAfterItsLines) {
  // The text lines look like commands; they must be consumed as text.
  for (const char *pair : {"EN-vi", "e-vi", "en-v", "en_vi", "en-vi-fr", "envi", "", "engl-vi",
                           "en-vié", "-en", "en--vi"}) {
    expectInStep("tr " + std::string(pair) + " 2\nping\nquit\n", {kUnknownPair});
  }
}

TEST_F(Protocol, CountFollowsTheAtolRules) {
  expectInStep("tr Xx-yy  +3 lines\na\nb\nc\n", {kUnknownPair});
  std::string request = "tr XX-YY 1000\n";
  for (int i = 0; i < 1000; ++i) request += "ping\n";
  expectInStep(request, {kUnknownPair});
}

TEST_F(Protocol, WellFormedPairsFailToLoadAndTheHelperKeepsServing) {
  expectInStep("tr en-vi 1\nhello\ntr eng-vie 2\n\n\n", {kNoRuntime, kNoRuntime});
}

TEST_F(Protocol, EndOfInputInsideARequest) {
  ASSERT_TRUE(helper_.write("tr en-vi 2\nhello\n"));
  helper_.closeInput();
  EXPECT_EQ(helper_.readRest(), std::string(kEofInside) + "\n");
  EXPECT_EQ(helper_.exitStatus(), 0);
}

TEST_F(Protocol, QuitEndsAtOnceWithoutReply) {
  ASSERT_TRUE(helper_.write("quit\nping\n"));
  EXPECT_EQ(helper_.readRest(), "");
  EXPECT_EQ(helper_.exitStatus(), 0);
}

TEST_F(Protocol, LastLineWithoutLineFeedCountsThenEndOfInputEnds) {
  ASSERT_TRUE(helper_.write("ping"));
  helper_.closeInput();
  EXPECT_EQ(helper_.readRest(), std::string(kPingEmpty) + "\n");
  EXPECT_EQ(helper_.exitStatus(), 0);
  EXPECT_EQ(helper_.errorOutput(), "");
}

struct UsageCase {
  const char *name;
  std::vector<std::string> args;
  const char *message;
  friend void PrintTo(const UsageCase &c, std::ostream *os) { *os << c.name; }
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, ExitsWithStatusTwo) {
  std::vector<std::string> argv{ZELVAN_MT_PROGRAM};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  ChildProcess helper(argv);
  helper.closeInput();
  EXPECT_EQ(helper.exitStatus(), 2);
  EXPECT_EQ(helper.readRest(), "");
  EXPECT_EQ(helper.errorOutput(), GetParam().message);
}

constexpr const char *kUsageText = "usage: zelvanMT --models DIR [--threads N] [--max-loaded K]\n";
constexpr const char *kModelsText = "zelvanMT: --models is required\n";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Usage,
    ::testing::Values(UsageCase{"NoArguments", {}, kModelsText},
                      UsageCase{"EmptyModels", {"--models", ""}, kModelsText},
                      UsageCase{"ThreadsLast", {"--models", "m", "--threads"}, kUsageText},
                      UsageCase{"UnknownOption", {"--bogus", "--models", "m"}, kUsageText},
                      UsageCase{"StrayValue", {"--models", "m", "extra"}, kUsageText}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::mt::test
