// Sentence fixing of real Vietnamese prose with the shipped word tables (what every voice and
// translation result goes through), and saving and loading a large learned-data file.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include "vupa_internal.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void load_tables() {
  // The static initializer loads the data folder only once, however many benchmarks call this; the
  // entry count is ignored.
  static const int loaded = vupa_load_data_dir(ZELVAN_DATA_DIR);
  (void)loaded;
}

std::string prose() {
  std::ifstream in(std::string(ZELVAN_SHARED_DIR) + "/corpus/dev_vi_prose.txt");
  std::stringstream s;
  s << in.rdbuf();
  // The text is capped at 1 MiB. If the file is missing or empty, 64 KiB of 'a' is used instead so
  // the benchmark still runs.
  std::string text = s.str().substr(0, 1u << 20);
  return text.empty() ? std::string(1u << 16, 'a') : text;
}

void BM_FixTextProse(benchmark::State &state) {
  load_tables();
  const std::string text = prose();
  // The output buffer is twice the input plus 64 bytes, and its size is passed to vupa_fix_text as
  // the limit.
  std::string out(text.size() * 2 + 64, '\0');
  vupa_engine *e = vupa_new();
  int fixes = 0;
  for (auto _ : state) {
    fixes = vupa_fix_text(e, text.c_str(), out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  vupa_free(e);
  // Reports the fix count returned by the last iteration only.
  state.counters["fixes"] = fixes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FixTextProse)->Unit(benchmark::kMillisecond);

// 100000 usage counts and 10000 learned choices: years of typing.
void BM_UserSaveLoad(benchmark::State &state) {
  // Clearing first makes the saved count exactly the entries added here.
  vupa_user_clear();
  for (int i = 0; i < 100000; ++i)
    dict_add(zelvan::kTablePersonal, ("từ" + std::to_string(i)).c_str(), nullptr,
             static_cast<uint32_t>(i));
  for (int i = 0; i < 10000; ++i)
    dict_add(zelvan::kTableLearned, ("keys" + std::to_string(i)).c_str(), "e", 1);
  char dir[] = "/tmp/bench_user-XXXXXX";
  // mkdtemp fills in the XXXXXX of dir in place.
  if (!mkdtemp(dir)) return state.SkipWithError("no temporary folder");
  std::string path = std::string(dir) + "/learned.tsv";
  for (auto _ : state) {
    // The expected 110000 is 100000 personal plus 10000 learned entries. Save, clear and load are
    // all timed, and clearing forces load to refill the tables.
    if (vupa_user_save(path.c_str()) != 110000) return state.SkipWithError("save failed");
    vupa_user_clear();
    if (vupa_user_load(path.c_str()) != 110000) return state.SkipWithError("load failed");
  }
  // Removes the file before the folder, since rmdir only removes an empty folder.
  unlink(path.c_str());
  rmdir(dir);
  vupa_user_clear();
}
BENCHMARK(BM_UserSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
