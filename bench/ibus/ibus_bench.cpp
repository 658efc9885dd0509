// Keys per second end to end: a real IBus client, ibus-daemon on a private bus and the zelvan
// engine process, each key a press and a release answered synchronously.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "field_client.h"
#include "private_ibus.h"

namespace {

using zelvan::test::FieldClient;
using zelvan::test::PrivateIBus;

constexpr const char *kLine = "Tooi ddang gox tieengs Vieetj qua IBus, mootj cachs thaatj nhanh. ";

void BM_TypeThroughDaemon(benchmark::State &state) {
  PrivateIBus ibus;
  if (!ibus.ok()) return state.SkipWithError(ibus.error().c_str());
  FieldClient field(ibus.bus());
  if (!field.ok()) return state.SkipWithError(field.error().c_str());
  std::size_t keys = 0;
  for (auto _ : state) {
    field.setText("");
    field.type(kLine);
    keys += std::string_view(kLine).size();
  }
  state.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeThroughDaemon)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
