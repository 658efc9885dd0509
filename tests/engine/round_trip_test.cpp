// Round trip of real Vietnamese text: the development sentences typed with their Telex and VNI
// keys, English detection off, must give back every word whose spelling is valid.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "convert.h"
#include "typing_field.h"

namespace zelvan::test {
namespace {

const std::string kCorpus = std::string(ZELVAN_SHARED_DIR) + "/corpus/dev_vi_eval.tsv";

bool is_letter(uint32_t cp) {
  char buf[8] = {};
  utf8_put(cp, buf, sizeof buf);
  v_syllable s;
  return v_parse(buf, &s) && s.count == 1;
}

// Maximal runs of letters, in order.
std::vector<std::string> words_of(const std::string &text) {
  std::vector<std::string> words;
  bool in_word = false;
  for (const char *p = text.c_str(); *p;) {
    const char *start = p;
    uint32_t cp = utf8_get(&p);
    bool letter = cp < 128 ? ((cp | 32) >= 'a' && (cp | 32) <= 'z') : is_letter(cp);
    if (letter && !in_word) words.emplace_back();
    if (letter) words.back().append(start, p);
    in_word = letter;
  }
  return words;
}

// A valid word rendered in the new tone style, so that either style compares equal; an empty
// string for a word whose spelling is not valid Vietnamese.
std::string normalised(const std::string &word) {
  v_syllable s;
  if (!v_parse(word.c_str(), &s) || !v_valid(&s)) return "";
  char buf[VUPA_TEXT_SIZE];
  v_render(&s, 0, buf, sizeof buf);
  return buf;
}

std::string normalised_lower(const std::string &word) {
  v_syllable s;
  v_parse(word.c_str(), &s);
  char buf[VUPA_TEXT_SIZE];
  v_render_lower(&s, 0, buf, sizeof buf);
  return buf;
}

std::vector<std::string> split_tabs(const std::string &line) {
  std::vector<std::string> cols(1);
  for (char c : line) {
    if (c == '\t') {
      cols.emplace_back();
    } else {
      cols.back().push_back(c);
    }
  }
  return cols;
}

// Words no key sequence produces, with the reason.
const std::map<std::string, std::string> kExceptions = {
    {"uơ", "u, o and the horn key give ươ when nothing follows (VNI uo7 → ươ)"},
};

struct Tally {
  size_t checked = 0;
  std::vector<std::string> misses;
  std::map<std::string, size_t> excepted;
};

// Compares the valid words of the sentence with the words typed for them.
void compare(const std::string &sentence, const std::string &typed, bool exact, Tally &t) {
  std::vector<std::string> want = words_of(sentence), got = words_of(typed);
  if (want.size() != got.size()) {
    t.misses.push_back("word count: " + sentence + " => " + typed);
    return;
  }
  for (size_t i = 0; i < want.size(); ++i) {
    std::string norm = normalised(want[i]);
    if (norm.empty()) continue;
    ++t.checked;
    bool same = exact ? want[i] == got[i] : norm == normalised(got[i]);
    if (same) continue;
    std::string lower = normalised_lower(want[i]);
    if (kExceptions.count(lower)) {
      ++t.excepted[lower];
    } else {
      t.misses.push_back(want[i] + " => " + got[i] + " in: " + sentence);
    }
  }
}

class RoundTrip : public testing::TestWithParam<int> {};

TEST_P(RoundTrip, ValidWordsComeBackExactly) {
  std::ifstream in(kCorpus);
  if (!in) GTEST_SKIP() << "development corpus not available";
  int method = GetParam();
  // English detection and sentence capitalisation are off: both rewrite words on purpose.
  convert::Options options;
  options.method = method;
  options.bits = VUPA_OPT_DEFAULT & ~(VUPA_OPT_AUTOLANG | VUPA_OPT_PUNCT);
  convert::Converter new_style(options);
  options.bits |= VUPA_OPT_OLDTONE;
  convert::Converter old_style(options);
  Tally tally;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cols = split_tabs(line);
    if (cols.size() < 7) continue;
    const std::string &keys = cols[method == VUPA_VNI ? 2 : 1], &style = cols[6];
    if (keys.empty()) continue;  // no VNI keys for words with a digit after a letter
    convert::Converter &c = style == "old" ? old_style : new_style;
    compare(cols[0], c.convert(keys), style == "old" || style == "new", tally);
  }
  std::string shown;
  for (size_t i = 0; i < tally.misses.size() && i < 40; ++i) shown += tally.misses[i] + "\n";
  for (const auto &[word, count] : tally.excepted)
    std::printf("exception: %s (%zu times): %s\n", word.c_str(), count,
                kExceptions.at(word).c_str());
  std::printf("%zu valid words checked\n", tally.checked);
  EXPECT_GT(tally.checked, 100000u);
  EXPECT_TRUE(tally.misses.empty())
      << tally.misses.size() << " of " << tally.checked << " words differ:\n"
      << shown;
}

INSTANTIATE_TEST_SUITE_P(DevCorpus, RoundTrip, testing::Values(VUPA_TELEX, VUPA_VNI),
                         [](const auto &info) { return info.param == VUPA_VNI ? "Vni" : "Telex"; });

}  // namespace
}  // namespace zelvan::test
