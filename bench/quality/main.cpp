// bench_quality: types the development sets (and the Vietnamese one again in capitals) through
// the engine with the default options and the shipped word tables, and reports how much of the
// text comes out right, per set and method, with the most frequent wrong words.
#include "vupa_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "corpus.h"
#include "score.h"
#include "typing.h"

namespace {

using namespace zelvan::quality;

// Printed to standard error, with exit code 2, whenever parse rejects the arguments; every flag
// takes exactly one value.
const char kUsage[] =
    "usage: bench_quality [--corpus DIR] [--data DIR] [--workers N] [--limit N] [--top N]\n"
    "                     [--set FILE] [--options BITS]\n"
    "  --corpus DIR   the development sets (default: ../shared/corpus beside the sources)\n"
    "  --data DIR     the word tables (default: resources/data of the sources)\n"
    "  --workers N    worker processes (default 3)\n"
    "  --limit N      only the first N sentences of each set\n"
    "  --top N        wrong words listed per set and method (default 30)\n"
    "  --set FILE     only this set, e.g. dev_en_eval.tsv\n"
    "  --options BITS engine options (default 211)\n";

// The run's settings with their defaults: an empty only runs every set, and a limit of 0 keeps all
// rows, since read_set trims only when the limit is above zero.
struct Args {
  std::string corpus = ZELVAN_SHARED_DIR "/corpus", data = ZELVAN_DATA_DIR, only;
  int workers = 3;
  size_t limit = 0, top = 30;
  uint32_t options = VUPA_OPT_DEFAULT;
};

// Reads flags in pairs and returns false for an unknown flag, for a flag with no value after it,
// or for a number that std::stoi or std::stoul cannot read (they throw). --workers is raised to at
// least 1. --options is read with base 0, so 0xd3 is accepted as well as 211.
bool parse(int argc, char **argv, Args &a) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    try {
      if (k == "--corpus")
        a.corpus = v;
      else if (k == "--data")
        a.data = v;
      else if (k == "--set")
        a.only = v;
      else if (k == "--workers")
        a.workers = std::max(1, std::stoi(v));
      else if (k == "--limit")
        a.limit = std::stoul(v);
      else if (k == "--top")
        a.top = std::stoul(v);
      else if (k == "--options")
        a.options = static_cast<uint32_t>(std::stoul(v, nullptr, 0));
      else
        return false;
    } catch (const std::exception &) {
      return false;
    }
  }
  return true;
}

// One share, and whether it reaches the goal set for the product (0: none).
void print_tally(const char *label, const Tally &t, double goal = 0) {
  // A tally that received no word prints nothing, such as foreign tokens outside the mixed set or
  // at-risk words outside the English set.
  if (!t.total) return;
  std::printf("  %-24s %7.3f%%  (%zu of %zu)", label, t.percent(), t.right, t.total);
  // A goal is met only at or above it: 99.69% against 99.7% prints MISSED.
  if (goal > 0) std::printf("  goal %.1f%%: %s", goal, t.percent() >= goal ? "met" : "MISSED");
  std::printf("\n");
}

void report(const CorpusSet &set, const Method &m, const Score &s, size_t top, size_t skipped) {
  std::printf("%s, %s%s\n", set.label().c_str(), m.name.c_str(),
              skipped ? (" (" + std::to_string(skipped) + " rows without keys)").c_str() : "");
  bool english = set.kind == SetKind::English;
  // The English set is judged on English words kept (goal 98%), every other set on exact
  // Vietnamese words (goal 99.7%).
  print_tally(english ? "English words kept" : "Vietnamese words exact", s.words,
              english ? 98.0 : 99.7);
  print_tally(" outside code-like tokens", s.plain);
  print_tally("at-risk words kept", s.at_risk, 95.0);
  print_tally("foreign tokens kept", s.foreign, 96.0);
  // Only the English set has a sentence goal; the goal 0 elsewhere prints the share without a
  // verdict.
  print_tally(english ? "sentences as typed" : "sentences right", s.sentences, english ? 90.0 : 0);
  std::vector<std::pair<size_t, std::string>> wrong;
  for (const auto &[text, n] : s.wrong) wrong.emplace_back(n, text);
  // Most frequent first, ties in text order, so the listing is the same from run to run: counts 7
  // c, 5 b, 5 a list c, a, b.
  std::sort(wrong.begin(), wrong.end(), [](const auto &a, const auto &b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  // With --top 0 no wrong words are listed.
  if (wrong.size() > top) wrong.resize(top);
  for (const auto &[n, text] : wrong) std::printf("    %6zu  %s\n", n, text.c_str());
}

// Types one method's keys for a set and scores them; rows, job.keys and job.options stay
// index-parallel, so out[i] is the output for rows[i].
int run_method(const Args &a, const CorpusSet &set, size_t index) {
  const Method &m = set.methods[index];
  TypingJob job{m.engine_method, {}, {}};
  std::vector<const Row *> rows;
  for (const Row &r : set.rows) {
    // Rows whose keys are empty for this method are neither typed nor scored; their count is
    // reported as skipped.
    if (r.keys[index].empty()) continue;
    rows.push_back(&r);
    job.keys.push_back(r.keys[index]);
    // Sentences in the old tone style are typed with VUPA_OPT_OLDTONE added, since score_row
    // compares such rows as written.
    job.options.push_back(r.tone_style == "old" ? a.options | VUPA_OPT_OLDTONE : a.options);
  }
  std::vector<std::string> out;
  if (auto error = type_all(job, a.workers, out)) {
    std::fprintf(stderr, "bench_quality: %s\n", error->c_str());
    return 1;
  }
  Score score;
  for (size_t i = 0; i < rows.size(); ++i)
    score_row(set.kind, *rows[i], out[i], m.engine_method == VUPA_TELEX, score);
  report(set, m, score, a.top, set.rows.size() - rows.size());
  return 0;
}

}  // namespace

// Exit codes: 2 for bad arguments, 1 when the corpus folder, the word tables, a set or a worker
// fails, 0 otherwise.
int main(int argc, char **argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!std::filesystem::is_directory(a.corpus)) {
    std::fprintf(stderr,
                 "bench_quality: no development sets at %s; give their folder with --corpus DIR\n",
                 a.corpus.c_str());
    return 1;
  }
  if (vupa_load_data_dir(a.data.c_str()) < 0) {
    std::fprintf(stderr, "bench_quality: no word tables could be read from %s\n", a.data.c_str());
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  for (CorpusSet &set : evaluation_sets()) {
    // Matched against file, not label(), so every set with that file name runs, whatever its
    // capitals flag.
    if (!a.only.empty() && set.file != a.only) continue;
    if (auto error = read_set(a.corpus, set, a.limit)) {
      std::fprintf(stderr, "bench_quality: %s\n", error->c_str());
      return 1;
    }
    // The first failing method ends the whole run with 1; sets already reported stay printed.
    for (size_t m = 0; m < set.methods.size(); ++m)
      if (run_method(a, set, m) != 0) return 1;
  }
  // The time covers reading, typing and scoring the sets, not loading the word tables.
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("options %u, %d workers, %.1f s\n", a.options, a.workers, took.count());
  return 0;
}
