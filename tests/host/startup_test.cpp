#include "host/startup.h"

#include <glib.h>

#include <chrono>
#include <csignal>

#include "host_fixture.h"

namespace zelvan {
namespace {

using StartupTest = HostTest;

TEST_F(StartupTest, PrepareRegistersTheDefaultsAndIgnoresBrokenPipes) {
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaStartup::prepare();
  EXPECT_EQ(Defaults::standard().getBool("opt.autoLang"), true);
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  EXPECT_EQ(raise(SIGPIPE), 0);  // still alive
}

TEST_F(StartupTest, TerminationSignalBecomesAMainLoopEvent) {
  int finished = 0;
  VupaStartup::Termination termination([&finished] { ++finished; });
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_EQ(finished, 0);  // nothing runs inside the signal handler
  // A periodic wake-up keeps the deadline checked should the signal never arrive.
  guint wake = g_timeout_add(
      50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (finished == 0 && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(wake);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace zelvan
