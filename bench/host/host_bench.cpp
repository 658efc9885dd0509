// Reading the three hotkeys afresh from the settings and matching a key against them (what a
// session does when the hotkeys or the settings change), and a fresh read of the settings flags.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/hotkeys.h"
#include "host/settings.h"
#include "platform/defaults.h"

namespace {

using namespace zelvan;

void install(bool storedHotkeys) {
  auto defaults = std::make_shared<MemoryDefaults>();
  Defaults::setStandard(defaults);
  VupaSettingsStore::registerDefaults();
  if (storedHotkeys) {
    for (auto action : VupaHotkeys::kActions) {
      defaults->setString(std::string(VupaHotkeys::defaultsKey(action)), "control,command:40");
    }
  }
}

void BM_HotkeyChecksPerKey(benchmark::State &state) {
  install(state.range(0) != 0);
  const auto event = VupaKeyEvent::keyDown(0, 0, "a");
  for (auto _ : state) {
    int matched = 0;
    for (auto action : VupaHotkeys::kActions) {
      matched += VupaHotkeys::matches(event, VupaHotkeys::hotkey(action));
    }
    benchmark::DoNotOptimize(matched);
  }
}
BENCHMARK(BM_HotkeyChecksPerKey)->Arg(0)->Arg(1)->ArgName("stored");

void BM_SettingsCurrent(benchmark::State &state) {
  install(false);
  for (auto _ : state) benchmark::DoNotOptimize(VupaSettingsStore::current());
}
BENCHMARK(BM_SettingsCurrent);

}  // namespace
