// The cost of one key through the whole host: the controller, the session (secure-input probe,
// settings and hotkey checks, tail bookkeeping), the engine and the scripted client applying
// every edit in UTF-16 units.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/controller.h"
#include "host/engine.h"
#include "host/learn.h"
#include "host/settings.h"
#include "platform/defaults.h"
#include "platform/keysyms.h"
#include "platform/resources.h"
#include "platform/testing/manual_main_loop.h"
#include "platform/testing/scripted_text_field.h"
#include "platform/utf.h"

namespace {

using namespace zelvan;

constexpr const char *kTelex =
    "Tieengs Vieetj laf ngoon ngwx cuar hown chins mwoi trieeuj nguwowif. "
    "Mooix sasng, tooi uoongs mootj ly caf phee suwxa rooif ddocj baso. ";

std::vector<VupaKeyEvent> keyEvents(const std::string &text) {
  std::vector<VupaKeyEvent> events;
  for (char32_t c : toScalars(text)) {
    std::string character;
    appendUtf8(character, c);
    events.push_back(VupaKeyEvent::keyDown(keyCodeForKeysym(c).value_or(0), 0, character));
  }
  return events;
}

// The real word tables and fresh default settings, as the program starts; false (and the
// benchmark skipped) without word tables.
bool prepareHost(benchmark::State &state) {
  static const int entries = VupaEngine::loadData(resourceFolder());
  if (entries <= 0) {
    state.SkipWithError("no word tables");
    return false;
  }
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  VupaSettingsStore::registerDefaults();
  return true;
}

// With the real word tables, as the program types.
void BM_KeyThroughHost(benchmark::State &state) {
  if (!prepareHost(state)) return;
  // Learned data is saved as in the program, into a folder of the benchmark's own.
  const auto learned = std::filesystem::temp_directory_path() / "zelvan-bench-learned";
  VupaLearn::setPath(learned / "user.tsv");
  const auto events = keyEvents(kTelex);
  VupaInputController controller;
  ScriptedTextField field;
  controller.activateServer(&field);
  for (auto _ : state) {
    for (const auto &event : events)
      benchmark::DoNotOptimize(controller.handleEvent(event, &field));
    // A fresh field each round, so the text and the call record stay small.
    field.setText("");
    field.clearCalls();
  }
  std::filesystem::remove_all(learned);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(BM_KeyThroughHost);

// The key that makes the 30-second save of the learned data due, with the given number of
// learned entries; the clock is virtual, so every key here is such a key. What the key leaves to
// the main loop and to the save queue runs outside the measurement, which therefore takes a fixed
// number of keys.
void BM_KeyThatMakesTheSaveDue(benchmark::State &state) {
  if (!prepareHost(state)) return;
  auto loop = std::make_shared<ManualMainLoop>();
  MainLoop::setShared(loop);
  const auto learned = std::filesystem::temp_directory_path() / "zelvan-bench-save";
  std::filesystem::create_directories(learned);
  {
    std::ofstream file(learned / "user.tsv");
    file << "# zelvan learned data v1\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) file << "p\tword" << i << "\t1\n";
  }
  VupaLearn::setPath(learned / "user.tsv");
  VupaLearn::load();
  const auto key = keyEvents("a").front();
  VupaInputController controller;
  ScriptedTextField field;
  controller.activateServer(&field);
  for (auto _ : state) {
    state.PauseTiming();
    controller.deactivateServer(&field);  // ends the word and saves
    field.setText("");
    field.clearCalls();
    controller.activateServer(&field);
    loop->advance(VupaLearn::kInterval);
    state.ResumeTiming();
    benchmark::DoNotOptimize(controller.handleEvent(key, &field));
  }
  VupaLearn::saveNow();
  MainLoop::setShared(nullptr);
  std::filesystem::remove_all(learned);
}
BENCHMARK(BM_KeyThatMakesTheSaveDue)
    ->Arg(1000)
    ->Arg(20000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
