// The selection watcher on a real accessibility bus, against a GTK 3 window whose selection
// changes every second (run_with_desktop.sh starts both).
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "host/ax_watch.h"
#include "host/session.h"
#include "host/settings.h"
#include "platform/accessibility.h"
#include "platform/defaults.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;

// Runs the default main context until the condition holds or the time is up.
bool runUntil(const std::function<bool()> &condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the deadline, so it is always evaluated at least once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The iteration does not block. When nothing was dispatched, it sleeps 20 ms instead of
    // spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(20000);
  }
  return true;
}

TEST(AtspiWatch, ReportsTheSelectionOfARealGtkWindowWithItsText) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "run through run_with_desktop.sh";
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaSettingsStore::registerDefaults();
  AccessibilityBackend &backend = accessibilityBackend()();
  // An untrusted backend must give a reason before trust is requested.
  if (!backend.trusted()) {
    EXPECT_NE(backend.untrustedReason(), "");
    backend.requestTrust();
  }
  ASSERT_TRUE(runUntil([&] { return backend.trusted(); }, 10s)) << backend.untrustedReason();

  auto session = VupaSession::create();
  VupaAXWatch &watch = VupaAXWatch::shared();
  int reports = 0;
  // The bool adds 1 only for reports about this test's session.
  watch.setSelectionHandler([&](VupaSession &s) { reports += &s == session.get(); });
  ASSERT_TRUE(runUntil(
      [&] {
        // Attach is retried on every poll until the focused text view yields an element.
        watch.attach(session);
        return static_cast<bool>(watch.element());
      },
      20s))
      << "the text view never had the focus";
  ASSERT_TRUE(runUntil([&] { return reports > 0; }, 10s)) << "no selection change reported";

  auto text = backend.selectedText(watch.element());
  ASSERT_TRUE(text);
  // An rfind starting at position 0 returns 0 only when the text begins with the phrase.
  EXPECT_EQ(text->rfind("Xin chào", 0), 0u) << *text;
  auto rect = backend.selectionRect(watch.element());
  ASSERT_TRUE(rect);
  EXPECT_GT(rect->width, 0);
  EXPECT_GT(rect->height, 0);
  // The watch is shared and the handler captures locals by reference, so both are cleared before
  // they go out of scope.
  watch.stopWatching();
  watch.setSelectionHandler(nullptr);
}

}  // namespace
}  // namespace zelvan
