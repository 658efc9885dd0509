// Time to load the shipped data folder into empty tables (target: under 30 ms), and the heap the
// filled tables hold (target: under 30 MB), measured with glibc's allocator statistics.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include "vupa_internal.h"

namespace {

constexpr const char kLetters[] = "vlfreckspobg";

void clear_all() {
  for (const char *l = kLetters; *l; ++l) dict_clear(*l);
}

// Bytes allocated from the heap plus those in separately mapped blocks (the large slot arrays).
size_t heap_in_use() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void BM_LoadDataDir(benchmark::State &state) {
  size_t before = 0, after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clear_all();
    before = heap_in_use();
    state.ResumeTiming();
    int taken = vupa_load_data_dir(ZELVAN_DATA_DIR);
    if (taken <= 0) state.SkipWithError("the data folder did not load");
    benchmark::DoNotOptimize(taken);
    after = heap_in_use();
  }
  size_t keys = 0;
  for (const char *l = kLetters; *l; ++l) keys += dict_size(*l);
  state.counters["table_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
  state.counters["keys"] = static_cast<double>(keys);
  clear_all();
}
BENCHMARK(BM_LoadDataDir)->Unit(benchmark::kMillisecond);

void BM_LookupSyllable(benchmark::State &state) {
  vupa_load_data_dir(ZELVAN_DATA_DIR);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dict_count(zelvan::kTableSyllables, "người"));
    benchmark::DoNotOptimize(dict_count(zelvan::kTableEnglish, "data"));
  }
  clear_all();
}
BENCHMARK(BM_LookupSyllable);

}  // namespace

BENCHMARK_MAIN();
