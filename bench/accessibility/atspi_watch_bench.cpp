// What the selection watcher costs on a real accessibility bus: the selection changes per second
// it takes in while a GTK 3 window changes its selection as fast as it can, the processor time
// each one costs, and the processor time of the watcher's process while nothing happens. Run it
// through tests/accessibility/run_with_desktop.sh with ZELVAN_SELECTION_MS=1.
#include <glib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "host/ax_watch.h"
#include "host/session.h"
#include "host/settings.h"
#include "platform/accessibility.h"
#include "platform/defaults.h"

namespace {

using Clock = std::chrono::steady_clock;

double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the default main context until `done` holds, checking every 50 ms, for at most the
// duration.
void runUntil(std::chrono::seconds duration, const std::function<bool()> &done) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end && !done()) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(50000);
  }
}

// Runs the default main context for the duration, sleeping while there is nothing to do.
void run(std::chrono::seconds duration) {
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  g_timeout_add_seconds(
      static_cast<unsigned>(duration.count()),
      [](void *l) {
        g_main_loop_quit(static_cast<GMainLoop *>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}

}  // namespace

int main() {
  using namespace zelvan;
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaSettingsStore::registerDefaults();
  AccessibilityBackend &backend = accessibilityBackend()();
  backend.requestTrust();
  auto session = VupaSession::create();
  VupaAXWatch &watch = VupaAXWatch::shared();
  long reports = 0;
  watch.setSelectionHandler([&](VupaSession &) { ++reports; });
  runUntil(std::chrono::seconds(20), [&] {
    watch.attach(session);
    return static_cast<bool>(watch.element());
  });
  if (!watch.element()) {
    std::fprintf(stderr, "the text view never had the focus\n");
    return 1;
  }
  reports = 0;
  const double busyStart = processorSeconds();
  const auto start = Clock::now();
  run(std::chrono::seconds(5));
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double busy = processorSeconds() - busyStart;
  std::printf("selection changes taken in: %.0f per second, %.1f us of processor time each\n",
              double(reports) / elapsed, reports ? busy / double(reports) * 1e6 : 0.0);

  watch.detach(session.get());
  watch.stopWatching();
  const double idleStart = processorSeconds();
  run(std::chrono::seconds(10));
  std::printf("processor time while not watching (the window still busy): %.2f%% of one core\n",
              (processorSeconds() - idleStart) / 10.0 * 100.0);
  return 0;
}
