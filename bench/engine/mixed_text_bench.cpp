// Cost per key of the typing engine on real mixed Vietnamese and English text, with the shipped
// word tables and the default options: the Telex keys of every line of the development set are
// typed in process as zelvan-convert --lines types them (a new engine for each line). The
// development sets live beside the sources; without them the benchmark is skipped.
#include <benchmark/benchmark.h>
#include "vupa_internal.h"

#include <fstream>
#include <string>

#include "convert.h"

namespace {

// Telex keys of the lines of a development set (the second column), one line each.
std::string telex_lines(const std::string &path) {
  std::ifstream in(path);
  std::string text, line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      text += line.substr(a + 1, b - a - 1) + "\n";
  }
  return text;
}

size_t characters(const std::string &text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

void BM_MixedTextLines(benchmark::State &state) {
  static const std::string text = telex_lines(ZELVAN_SHARED_DIR "/corpus/dev_mixed_eval.tsv");
  if (text.empty()) {
    state.SkipWithError("no development set beside the sources");
    return;
  }
  if (vupa_load_data_dir(ZELVAN_DATA_DIR) <= 0) {
    state.SkipWithError("the word tables did not load");
    return;
  }
  zelvan::convert::Options options;
  options.lines = true;
  zelvan::convert::Converter converter(options);
  for (auto _ : state) benchmark::DoNotOptimize(converter.convert(text));
  state.counters["time/key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * characters(text)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixedTextLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
