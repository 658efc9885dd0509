// bench_learning: a user who corrects the engine by deleting a wrong word and typing the same
// keys again. Types a development set word by word with the default options; whenever a word
// made of letters comes out as typed where the Vietnamese reading was meant, or the other way
// round, and its keys were not corrected before, the simulated user deletes it with its space
// and retypes it. Words count as right up to case and tone style. Reports how often the retype
// fixed the word and whether the correction sticks: how many later words with the same keys come
// out right, against a run of the same text without learning.
#include "vupa_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "corpus.h"

namespace {

using namespace zelvan::quality;

struct Tally {
  size_t words = 0, wrong = 0;
  size_t corrected = 0, fixed_by_retype = 0;  // key sequences the user corrected
  // Later words with corrected keys, meant as the correction or the other way.
  size_t same = 0, same_right = 0, other = 0, other_right = 0;
};

// The text field: applies every edit and passes on what the engine leaves to the application.
struct Field {
  std::u32string text;
  void apply(const vupa_edit &edit) {
    size_t n = std::min(text.size(), static_cast<size_t>(std::max(edit.backspace, 0)));
    text.resize(text.size() - n);
    for (const char *p = edit.commit; *p;) text += static_cast<char32_t>(utf8_get(&p));
  }
  // The last word, between the last two spaces.
  std::string last_word() const {
    size_t end = text.empty() ? 0 : text.size() - 1;
    size_t start = text.rfind(U' ', end ? end - 1 : 0);
    start = start == std::u32string::npos || end == 0 ? 0 : start + 1;
    std::string out;
    for (size_t i = start; i < end; ++i) {
      char buf[8] = {};
      utf8_put(text[i], buf, sizeof buf);
      out += buf;
    }
    return out;
  }
};

std::vector<std::string> words(const std::string &line) {
  std::vector<std::string> out;
  for (size_t at = 0; at <= line.size();) {
    size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

bool letters_only(const std::string &keys) {
  for (char c : keys) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return !keys.empty();
}

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// Right up to case and tone style (sentence starts and hòa/hoà are not what is measured here).
bool same_word(const std::string &a, const std::string &b) {
  char la[VUPA_TEXT_SIZE], lb[VUPA_TEXT_SIZE];
  vupa_lower_form(a.c_str(), la, sizeof la);
  vupa_lower_form(b.c_str(), lb, sizeof lb);
  return !std::strcmp(la, lb);
}

// Retyping only swaps the Vietnamese reading and the keys as typed: the user uses it when the
// word came out as one of them and was meant as the other.
bool retype_helps(const std::string &keys, const std::string &out, const std::string &expected) {
  return (lower(out) == lower(keys)) != (lower(expected) == lower(keys));
}

void type_word(vupa_engine *e, Field &f, const std::string &keys) {
  vupa_edit edit;
  for (char c : keys + " ") {
    vupa_key(e, static_cast<unsigned char>(c), &edit);
    f.apply(edit);
  }
}

// Deletes the last word and its space as the user does: one backspace per character.
void delete_word(vupa_engine *e, Field &f) {
  size_t chars = utf8_count(f.last_word().c_str()) + 1;
  vupa_edit edit;
  for (size_t i = 0; i < chars; ++i) {
    if (!vupa_backspace(e, &edit) && !f.text.empty()) f.text.pop_back();
  }
}

// Where in the text (word index) each key sequence was corrected, and whether it was meant as
// typed.
struct Correction {
  size_t index;
  bool as_typed;
};
using Corrections = std::map<std::string, Correction>;

// One word: typed, and when the user corrects, deleted and typed again.
void word(vupa_engine *e, Field &f, const std::string &keys, const std::string &expected,
          bool user_corrects, size_t index, Corrections &fixes, Tally &t) {
  type_word(e, f, keys);
  std::string out = f.last_word();
  bool right = same_word(out, expected);
  ++t.words;
  t.wrong += !right;
  if (!letters_only(keys)) return;
  auto known = fixes.find(lower(keys));
  bool as_typed = lower(expected) == lower(keys);
  if (known != fixes.end() && known->second.index < index) {
    bool same = known->second.as_typed == as_typed;
    (same ? t.same : t.other) += 1;
    (same ? t.same_right : t.other_right) += right;
  } else if (!right && user_corrects && known == fixes.end() && retype_helps(keys, out, expected)) {
    fixes[lower(keys)] = {index, as_typed};
    ++t.corrected;
    delete_word(e, f);
    type_word(e, f, keys);
    t.fixed_by_retype += same_word(f.last_word(), expected);
  }
}

// Types every sentence of the set whose keys and text have the same number of words.
Tally run(const CorpusSet &set, uint32_t options, bool user_corrects, Corrections &fixes) {
  vupa_user_clear();
  vupa_engine *e = vupa_new();
  vupa_set_options(e, options);
  Tally t;
  size_t index = 0;
  for (const Row &row : set.rows) {
    std::vector<std::string> keys = words(row.keys[0]), text = words(row.sentence);
    if (keys.size() != text.size()) continue;
    vupa_reset(e);
    Field f;
    for (size_t i = 0; i < keys.size(); ++i)
      word(e, f, keys[i], text[i], user_corrects, index++, fixes, t);
  }
  vupa_free(e);
  vupa_user_clear();
  return t;
}

double percent(size_t part, size_t whole) {
  return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

void report(const CorpusSet &set, const Tally &learning, const Tally &without) {
  std::printf("%s (Telex, %zu sentences): %zu words, %.2f%% wrong with learning, %.2f%% without\n",
              set.file.c_str(), set.rows.size(), learning.words,
              percent(learning.wrong, learning.words), percent(without.wrong, without.words));
  std::printf(
      "  corrected by deleting and retyping: %zu key sequences, %zu (%.1f%%) right at once\n",
      learning.corrected, learning.fixed_by_retype,
      percent(learning.fixed_by_retype, learning.corrected));
  std::printf(
      "  later words with those keys meant the same way: %zu, right %.1f%% with learning,"
      " %.1f%% without\n",
      learning.same, percent(learning.same_right, learning.same),
      percent(without.same_right, without.same));
  std::printf(
      "  later words with those keys meant the other way: %zu, right %.1f%% with learning,"
      " %.1f%% without\n",
      learning.other, percent(learning.other_right, learning.other),
      percent(without.other_right, without.other));
}

const char kUsage[] =
    "usage: bench_learning [--corpus DIR] [--data DIR] [--limit N]\n"
    "  --corpus DIR   the development sets (default: ../shared/corpus beside the sources)\n"
    "  --data DIR     the word tables (default: resources/data of the sources)\n"
    "  --limit N      only the first N sentences of each set (default 20000)\n";

}  // namespace

int main(int argc, char **argv) {
  std::string corpus = ZELVAN_SHARED_DIR "/corpus", data = ZELVAN_DATA_DIR;
  size_t limit = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--corpus")
      corpus = v;
    else if (k == "--data")
      data = v;
    else if (k == "--limit")
      limit = std::strtoul(v.c_str(), nullptr, 10);
    else
      return std::fprintf(stderr, "%s", kUsage), 2;
  }
  if (argc % 2 == 0) return std::fprintf(stderr, "%s", kUsage), 2;
  if (vupa_load_data_dir(data.c_str()) < 0)
    return std::fprintf(stderr, "bench_learning: no word tables in %s\n", data.c_str()), 1;
  for (CorpusSet set : evaluation_sets()) {
    if (set.kind == SetKind::Vietnamese) continue;  // users correct where English is typed
    set.methods.resize(1);                          // Telex
    if (auto error = read_set(corpus, set, limit))
      return std::fprintf(stderr, "bench_learning: %s\n", error->c_str()), 1;
    Corrections fixes;
    Tally learning = run(set, VUPA_OPT_DEFAULT, true, fixes);
    Tally without = run(set, VUPA_OPT_DEFAULT & ~VUPA_OPT_LEARN, false, fixes);
    report(set, learning, without);
  }
  return 0;
}
