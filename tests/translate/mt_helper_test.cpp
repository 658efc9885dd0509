// The helper client against the real zelvanMT (with the test run time), and against small
// scripts that break the protocol the ways a broken helper could.
#include "mt_helper.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <future>
#include <thread>

#include "installed_pairs.h"

namespace zelvan::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Tab-separated source and reply lines for the test backend. The "!fail" reply makes it answer
// with an error, and the "line break" rule only matches if the newline in "line\nbreak" reaches
// the helper as a space.
const InstalledPairs::Rules kRules = {
    {"en-vi", "hello\txin chào\nline break\tmột dòng\nbroken\t!fail\n"}};

// Returns the VupaMTError message, or "no failure", so an unexpected success shows as a string
// mismatch; other exceptions propagate.
std::string failureOf(VupaMTHelper &helper, const Lines &lines) {
  try {
    helper.translate("en-vi", lines);
  } catch (const VupaMTError &error) {
    return error.what();
  }
  return "no failure";
}

// Signal 0 only checks that the pid exists, and a zombie still counts, so false means the process
// was also reaped.
bool alive(pid_t pid) {
  return ::kill(pid, 0) == 0;
}

// Kills the process and waits until it has ended (it stays a zombie until its parent reaps it).
void killAndWait(pid_t pid) {
  ::kill(pid, SIGKILL);
  for (int i = 0; i < 500; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // An empty line means the stat file is gone. The state letter sits two characters after the
    // last ')', since the name in parentheses may hold one; in "42 (sh) Z", index 8 is 'Z'.
    if (line.empty() || line.substr(line.rfind(')') + 2, 1) == "Z") return;
    std::this_thread::sleep_for(10ms);
  }
}

TEST(MTHelper, ThreadsAreHalfTheCoresFromOneToFour) {
  // Half the cores rounded down, kept between 1 and 4: 6 gives 3, 3 gives 1, and 0 gives 1.
  const std::pair<unsigned, unsigned> cases[] = {{32, 4}, {8, 4}, {6, 3}, {3, 1}, {2, 1}, {0, 1}};
  for (auto [cores, threads] : cases) EXPECT_EQ(VupaMTHelper::threadsFor(cores), threads) << cores;
}

TEST(MTHelper, TranslatesOneLinePerTextAndKeepsTheHelperAfterAnErrorReply) {
  InstalledPairs pairs(kRules);
  VupaMTHelper helper(pairs.helper());
  VupaMTHelper::Translation done = helper.translate("en-vi", {"hello", "line\nbreak", "as is"});
  EXPECT_EQ(done.lines, (Lines{"xin chào", "một dòng", "as is"}));
  EXPECT_GE(done.ms, 0);
  EXPECT_EQ(failureOf(helper, {"broken"}), "test backend: translation failed");
  EXPECT_EQ(helper.translate("en-vi", {"hello"}).lines, Lines{"xin chào"});
  EXPECT_EQ(pairs.helperPids().size(), 1u) << "an error reply leaves the helper running";
}

TEST(MTHelper, MoreLinesThanOneRequestTakesGoInSeveral) {
  InstalledPairs pairs(kRules);
  VupaMTHelper helper(pairs.helper());
  // One more than kMaxLines forces at least two requests, whose results must come back in order.
  Lines many(VupaMTHelper::kMaxLines + 1, "hello");
  EXPECT_EQ(helper.translate("en-vi", many).lines, Lines(many.size(), "xin chào"));
}

TEST(MTHelper, ADeadHelperIsReplacedOnTheNextRequest) {
  InstalledPairs pairs(kRules);
  VupaMTHelper helper(pairs.helper());
  helper.translate("en-vi", {"hello"});
  // Waiting until the process is gone makes the next request find it dead and start a second
  // helper.
  killAndWait(pairs.helperPids().at(0));
  EXPECT_EQ(helper.translate("en-vi", {"hello"}).lines, Lines{"xin chào"});
  EXPECT_EQ(pairs.helperPids().size(), 2u);
}

TEST(MTHelper, AHelperKilledInsideARequestFailsItAndIsReplaced) {
  InstalledPairs pairs(kRules);
  VupaMTHelper helper(pairs.helper());
  helper.translate("en-vi", {"hello"});
  const pid_t first = pairs.helperPids().at(0);
  ::kill(first, SIGSTOP);  // the request waits for an answer that does not come
  std::future<std::string> failure =
      std::async(std::launch::async, [&] { return failureOf(helper, {"hello"}); });
  EXPECT_EQ(failure.wait_for(200ms), std::future_status::timeout);
  ::kill(first, SIGKILL);
  // Killing it mid-request fails that request with kBrokeDown; the next request starts a fresh
  // helper.
  EXPECT_EQ(failure.get(), VupaMTHelper::kBrokeDown);
  EXPECT_EQ(helper.translate("en-vi", {"hello"}).lines, Lines{"xin chào"});
}

TEST(MTHelper, AHelperThatStopsAnsweringIsEndedAfterTheTimeLimit) {
  InstalledPairs pairs(kRules);
  // The stopped helper must be ended by the 300 ms limit, well within the 5 s allowed.
  VupaMTHelper helper(pairs.helper(300ms));
  helper.ensureStarted();
  const pid_t first = pairs.helperPids().at(0);
  ::kill(first, SIGSTOP);
  auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf(helper, {"hello"}), VupaMTHelper::kBrokeDown);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
  // alive counts zombies, so the client must have both killed and reaped the helper.
  EXPECT_FALSE(alive(first));
}

TEST(MTHelper, AbortEndsAWaitingRequestAtOnce) {
  InstalledPairs pairs(kRules);
  VupaMTHelper helper(pairs.helper());
  helper.translate("en-vi", {"hello"});
  ::kill(pairs.helperPids().at(0), SIGSTOP);
  std::future<std::string> failure =
      std::async(std::launch::async, [&] { return failureOf(helper, {"hello"}); });
  std::this_thread::sleep_for(100ms);
  helper.abort();
  // The waiting request fails with kBrokeDown, and later requests fail with kStopped.
  EXPECT_EQ(failure.get(), VupaMTHelper::kBrokeDown);
  EXPECT_EQ(failureOf(helper, {"hello"}), VupaMTHelper::kStopped) << "nothing starts after it";
}

TEST(MTHelper, AProgramThatCannotRunIsSaidPlainly) {
  TempDir dir;
  // A program that does not exist gives kCannotStart.
  VupaMTHelper helper({dir / "missing", dir.path(), 1});
  EXPECT_EQ(failureOf(helper, {"hello"}), VupaMTHelper::kCannotStart);
}

// Helpers that answer "ping" and then break the protocol in one way.
struct BrokenHelper {
  const char *name;
  const char *ping;   // the answer to "ping"
  const char *reply;  // printed after reading a request's lines; then the script ends
  std::string_view failure;
};
void PrintTo(const BrokenHelper &c, std::ostream *out) {
  *out << c.name;
}

class BrokenHelpers : public ::testing::TestWithParam<BrokenHelper> {};

TEST_P(BrokenHelpers, FailTheRequestWithoutHanging) {
  const BrokenHelper &c = GetParam();
  TempDir dir;
  // The script answers the first line with c.ping and reads three more lines. It then prints
  // c.reply through printf, so its \n and \377 escapes become bytes, and exits.
  std::string program =
      writeScript(dir, "helper",
                  std::string("read -r line; printf '%s\\n' '") + c.ping +
                      "'\nread -r line; read -r text; read -r text\nprintf '" + c.reply + "'\n");
  VupaMTHelper helper({program, dir.path(), 1, 5s, 5s});
  auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf(helper, {"one", "two"}), c.failure);
  // The bound of 4 s is below both 5 s values at 146, so each case must fail on what the helper
  // sent or on its exit.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 4s);
}

// ok 1 is not taken as success, so the error text "odd" itself becomes the failure. A refused ping
// gives kNotAnswering, and ok false without text gives kHelperError.
INSTANTIATE_TEST_SUITE_P(
    Replies, BrokenHelpers,
    ::testing::Values(BrokenHelper{"PingRefused", R"({"ok":false,"error":"no"})", "",
                                   VupaMTHelper::kNotAnswering},
                      BrokenHelper{"PingNotJson", "ready", "", VupaMTHelper::kBrokeDown},
                      BrokenHelper{"HeaderCountsOtherLines", R"({"ok":true})",
                                   R"({"ok":true,"n":1}\nx\n)", VupaMTHelper::kBrokeDown},
                      BrokenHelper{"BodyCutShort", R"({"ok":true})", R"({"ok":true,"n":2}\nx\n)",
                                   VupaMTHelper::kBrokeDown},
                      BrokenHelper{"HeaderNotAnObject", R"({"ok":true})", R"([true]\n)",
                                   VupaMTHelper::kBrokeDown},
                      BrokenHelper{"GarbageBytes", R"({"ok":true})", R"(\377\376garbage\n)",
                                   VupaMTHelper::kBrokeDown},
                      BrokenHelper{"ErrorWithoutText", R"({"ok":true})", R"({"ok":false}\n)",
                                   VupaMTHelper::kHelperError},
                      BrokenHelper{"OkThatIsNoBoolean", R"({"ok":true})",
                                   R"({"ok":1,"error":"odd"}\n)", "odd"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::test
