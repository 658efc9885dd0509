// Costs of the platform pieces on the key path (settings reads, notifications) and of one
// settings write to disk (temporary file, fsync, rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/json_file_defaults.h"
#include "platform/notification_center.h"
#include "platform/utf.h"

namespace {
namespace fs = std::filesystem;

void BM_DefaultsGetBool(benchmark::State &state) {
  zelvan::MemoryDefaults defaults;
  // Only a registered default exists, so every getBool in the loop reads the registered value.
  defaults.registerDefaults({{"opt.spell", true}});
  for (auto _ : state) benchmark::DoNotOptimize(defaults.getBool("opt.spell"));
}
BENCHMARK(BM_DefaultsGetBool);

void BM_SettingsFileWrite(benchmark::State &state) {
  std::string folder = (fs::temp_directory_path() / "zelvan-bench-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX inside the string's own buffer, so folder names the created
  // folder.
  if (!mkdtemp(folder.data())) return state.SkipWithError("mkdtemp failed");
  {
    zelvan::NotificationCenter center;
    zelvan::JsonFileDefaults defaults(fs::path(folder) / "settings.json", center);
    bool on = false;
    for (auto _ : state) {
      // Flipping the value on each iteration makes every write store a different value from the
      // one before.
      if (!defaults.setBool("opt.spell", on = !on)) state.SkipWithError("write failed");
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SettingsFileWrite)->Unit(benchmark::kMicrosecond);

void BM_NotificationPostToEightObservers(benchmark::State &state) {
  zelvan::NotificationCenter center;
  // The tokens are held in a vector until the function ends.
  std::vector<zelvan::NotificationCenter::Token> tokens;
  int calls = 0;
  for (int i = 0; i < 8; ++i) tokens.push_back(center.observe("changed", [&] { ++calls; }));
  for (auto _ : state) center.post("changed");
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_NotificationPostToEightObservers);

void BM_Utf16LengthOfAWord(benchmark::State &state) {
  // "nghiêng " is eight code points, all in the Basic Multilingual Plane, so it is eight UTF-16
  // units.
  for (auto _ : state) benchmark::DoNotOptimize(zelvan::utf16Length("nghiêng "));
}
BENCHMARK(BM_Utf16LengthOfAWord);

}  // namespace
