// Cost per key of the typing engine on real Vietnamese words with every option on (Vietnamese
// input not turned off), and of zelvan-convert over a large text.
#include <benchmark/benchmark.h>
#include "vupa_internal.h"

#include <fstream>
#include <string>
#include <vector>

#include "convert.h"

namespace {

// Telex keys of common words, each followed by a space.
const char *const kWords[] = {
    "tieengs", "Vieetj",   "laf",    "nguowif", "dduwowcj",  "khoong",  "cos",    "gif",
    "trongs",  "nhuwngx",  "ddeer",  "thees",   "naof",      "muwowif", "hoaf",   "binhf",
    "quyeenf", "nghieeng", "giuwax", "khuyar",  "truwowngf", "xoong",   "thuowr", "ngoanf",
    "baor",    "chuyeenj", "ddaay",  "cuar",    "mootj",     "nhieeuf", "thowif", "gianf"};

// Builds about 4 MiB of Telex keys. It first takes the second column of each dev-set line,
// skipping lines with fewer than two tabs, then cycles kWords until the size is reached. If the
// file cannot be opened, the text is made only of kWords.
std::string telex_text() {
  std::ifstream in(std::string(ZELVAN_SHARED_DIR) + "/corpus/dev_vi_eval.tsv");
  std::string text, line;
  // 4u << 20 is 4,194,304 bytes. The size is checked before each line is added, so the text can
  // end up one line over.
  while (text.size() < (4u << 20) && std::getline(in, line)) {
    size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      text += line.substr(a + 1, b - a - 1) + "\n";
  }
  for (size_t i = 0; text.size() < (4u << 20); ++i) {
    text += kWords[i % (sizeof kWords / sizeof kWords[0])];
    // Every twelfth word (i = 11, 23, …) ends with ".\n" instead of a space, giving sentence
    // breaks.
    text += i % 12 == 11 ? ".\n" : " ";
  }
  return text;
}

void BM_KeyRealWords(benchmark::State &state) {
  vupa_engine *e = vupa_new();
  // 0xFF with VUPA_OPT_OFF cleared turns on every low option bit except the switch that disables
  // Vietnamese input.
  vupa_set_options(e, 0xFFu & ~VUPA_OPT_OFF);
  vupa_edit edit;
  std::string keys;
  for (const char *w : kWords) keys += std::string(w) + " ";
  for (auto _ : state) {
    // One engine is used across all iterations, so its state carries from one round of words to
    // the next.
    for (char k : keys) benchmark::DoNotOptimize(vupa_key(e, static_cast<unsigned char>(k), &edit));
  }
  // kIsRate divides the total key count by elapsed time, and kInvert flips that rate into seconds
  // per key.
  state.counters["time/key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * keys.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  vupa_free(e);
}
BENCHMARK(BM_KeyRealWords);

void BM_ConvertLargeText(benchmark::State &state) {
  // Being static, the corpus is built once per process, outside any timing.
  static const std::string text = telex_text();
  zelvan::convert::Options options;
  zelvan::convert::Converter converter(options);
  for (auto _ : state) benchmark::DoNotOptimize(converter.convert(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["time/key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertLargeText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
