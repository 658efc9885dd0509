#include "host/startup.h"

#include <glib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "host/learn.h"
#include "host_fixture.h"

namespace zelvan {
namespace {

using StartupTest = HostTest;

TEST_F(StartupTest, PrepareRegistersTheDefaultsAndIgnoresTheSignalsOfFailedWrites) {
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaStartup::prepare();
  EXPECT_EQ(Defaults::standard().getBool("opt.autoLang"), true);
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN) << signal;
    EXPECT_EQ(raise(signal), 0);  // still alive
  }
}

// Runs the GLib default context until the condition holds or ten seconds have passed.
bool iterateUntil(const std::function<bool()> &done) {
  // A periodic wake-up keeps the deadline checked should nothing else happen.
  guint wake = g_timeout_add(
      50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(wake);
  return done();
}

class EndingSignals : public StartupTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignals, BecomeAMainLoopEventThatSaves) {
  VupaLearn::noteChange();  // the first change is saved at once
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  VupaLearn::waitForSaves();
  std::filesystem::remove(VupaLearn::path());
  VupaLearn::noteChange();  // the next waits for the interval
  ASSERT_FALSE(std::filesystem::exists(VupaLearn::path()));
  int finished = 0;
  VupaStartup::Termination termination([&finished] { ++finished; });
  ASSERT_EQ(raise(GetParam()), 0);
  EXPECT_EQ(finished, 0);  // nothing runs inside the signal handler
  EXPECT_TRUE(iterateUntil([&finished] { return finished > 0; }));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(std::filesystem::exists(VupaLearn::path())) << "saved before finishing";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace zelvan
