/*
 * Tests VupaVoiceHelper, a child process that turns samples into words, using the real helper
 * binary and shell scripts that misbehave. The helper starts lazily on transcribe or ensureRunning
 * and reads a ready reply, which may carry load_s. After that it answers one JSON line per
 * request. A broken reply shuts it down, and the next call starts a new process.
 */
#include "voice/voice_helper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "voice/voice_error.h"
#include "voice_testkit.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::TempDir;
using test::VoiceInstall;

constexpr const char *kBrokeOff = "phần nhận giọng nói dừng giữa chừng";

// Stand-ins for a helper that misbehaves, as shell scripts.
std::string script(const TempDir &dir, const std::string &name, const std::string &body) {
  // The script gets a shebang and owner-only execute rights so it can be run directly as the
  // helper path.
  std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0700);
  return path;
}

// Returns the VoiceError message, or empty when call returned normally. Any other exception
// propagates.
std::string errorOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const VupaVoiceError &error) {
    return error.message;
  }
  return "";
}

class VoiceHelperTest : public ::testing::Test {
 protected:
  VoiceInstall install;
  ScopedEnv helperProgram{"ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN};
  ScopedEnv text{"ZELVAN_FAKE_TEXT", "xin chào"};
  // Declared last, so it is built after both variables are set and destroyed before they are
  // restored.
  VupaVoiceHelper helper{{1s, 5s}};
};

TEST_F(VoiceHelperTest, StartsOnFirstUseDecodesAndKeepsRunning) {
  EXPECT_FALSE(helper.running());
  nlohmann::json reply = helper.transcribe(test::speechSamples());
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["words"], "xin chào");
  EXPECT_EQ(reply["silence"], false);
  ASSERT_TRUE(helper.loadSeconds().has_value());
  pid_t first = helper.pid();
  // No samples gives silence true, not an exception, and the same process answers.
  EXPECT_EQ(helper.transcribe({})["silence"], true);  // nothing recorded: silence, not an error
  EXPECT_EQ(helper.pid(), first);
  helper.shutdown();
  EXPECT_FALSE(helper.running());
  // After shutdown, request does not bring the helper back and reports it as stopped. In this test
  // only transcribe and ensureRunning start it.
  EXPECT_EQ(errorOf([&] { helper.request("ping\n", {}, 1s); }), "phần nhận giọng nói đã dừng");
}

TEST_F(VoiceHelperTest, AHelperKilledBetweenRequestsIsReplaced) {
  helper.ensureRunning();
  pid_t first = helper.pid();
  // SIGKILL cannot be caught. The 50 ms lets the process die before the next request has to notice
  // it.
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(helper.transcribe(test::speechSamples())["words"], "xin chào");
  EXPECT_NE(helper.pid(), first);
}

TEST_F(VoiceHelperTest, MissingLibraryOrModelIsTheHelpersOwnMessage) {
  std::filesystem::remove(install.path("lib"));
  std::string error = errorOf([&] { helper.ensureRunning(); });
  EXPECT_EQ(error.rfind("cannot load the speech library: ", 0), 0u) << error;
  EXPECT_FALSE(helper.running());

  // Restores the library so the only thing left missing is the model file.
  std::filesystem::create_directory_symlink(ZELVAN_FAKE_SHERPA_DIR, install.path("lib"));
  std::filesystem::remove(install.path("model/encoder.onnx"));
  EXPECT_EQ(errorOf([&] { helper.ensureRunning(); }),
            "speech model files missing in the model folder");
}

// A helper that hangs, dies or answers garbage is shut down, and the next call starts a fresh
// one: here the real helper again.
TEST_F(VoiceHelperTest, BrokenHelpersAreShutDownAndReplaced) {
  TempDir dir;
  struct Case {
    const char *name;
    std::string body;
    const char *error;
  };
  // Every script reads the first request line. silent never replies, garbage and array reply with
  // something that is not a JSON object, and endless floods its output. dies-on-decode answers the
  // first request and exits on the next. not-ok replies ok false, and missing names a file that
  // does not exist.
  const Case cases[] = {
      {"silent", "read line; exec sleep 60", kBrokeOff},
      {"garbage", "read line; echo 'ready!'; exec sleep 60", kBrokeOff},
      {"array", "read line; echo '[true]'; exec sleep 60", kBrokeOff},
      {"endless", "read line; exec yes ok", kBrokeOff},
      {"dies-on-decode", "read line; echo '{\"ok\":true}'; read line; exit 1", kBrokeOff},
      {"not-ok", "read line; echo '{\"ok\":false}'; exec sleep 60",
       "phần nhận giọng nói không chạy"},
      {"missing", "", "không chạy được phần nhận giọng nói"},
  };
  for (const Case &c : cases) {
    std::string path = c.body.empty() ? dir / "missing" : script(dir, c.name, c.body);
    {
      ScopedEnv broken("ZELVAN_VOICE_HELPER", path);
      auto started = std::chrono::steady_clock::now();
      EXPECT_EQ(errorOf([&] { helper.transcribe(test::speechSamples()); }), c.error) << c.name;
      // Every failure must be noticed within 3 s, so a silent or endless helper cannot hold the
      // call until its 60 s sleep ends.
      EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.name;
      EXPECT_FALSE(helper.running()) << c.name;
    }
    // The broken variable was restored at the end of the block, so this runs the real helper and
    // shows the failure left nothing stale.
    EXPECT_EQ(helper.transcribe(test::speechSamples())["words"], "xin chào") << c.name;
    helper.shutdown();
  }
}

TEST_F(VoiceHelperTest, RepliesAreReadWholeAndOneAtATime) {
  TempDir dir;
  // The ready reply in two pieces, then two replies at once for the next two requests.
  ScopedEnv split("ZELVAN_VOICE_HELPER", script(dir, "split", R"(read line
printf '{"ok":tr'; sleep 0.2; printf 'ue,"load_s":1.5}\n'
read line; printf '{"ok":true,"n":1}\n{"ok":true,"n":2}\n'
exec sleep 60)"));
  helper.ensureRunning();
  EXPECT_EQ(helper.loadSeconds(), 1.5);
  // The script reads only one request after the ready reply. The answer to "two" can therefore
  // only come from the second line, held back from the earlier write.
  EXPECT_EQ(helper.request("one\n", {}, 1s)["n"], 1);
  EXPECT_EQ(helper.request("two\n", {}, 1s)["n"], 2);
}

TEST(VoiceHelperSetup, ThreadsAreHalfTheProcessorsButAtLeastTwo) {
  // The cases follow max(2, processors / 2) with integer halving: 5 gives 2, 6 gives 3 and 12
  // gives 6.
  for (auto [processors, threads] : {std::pair{1u, 2}, {4u, 2}, {5u, 2}, {6u, 3}, {12u, 6}}) {
    EXPECT_EQ(VupaVoiceHelper::threadCount(processors), threads) << processors;
  }
}

TEST(VoiceHelperSetup, AnEmptyHelperVariableMeansTheProgramsOwnHelper) {
  ScopedEnv empty("ZELVAN_VOICE_HELPER", "");
  // An empty variable falls back to a path whose file name is zelvanVoice.
  EXPECT_EQ(VupaVoiceHelper::helperPath().filename(), "zelvanVoice");
  ScopedEnv chosen("ZELVAN_VOICE_HELPER", "/opt/voice/helper");
  EXPECT_EQ(VupaVoiceHelper::helperPath(), "/opt/voice/helper");
}

}  // namespace
}  // namespace zelvan
