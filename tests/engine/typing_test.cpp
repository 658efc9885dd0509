// Typing tables: every row types its keys into one engine, checks the composing text after every
// key, and checks the text of a field that applied every edit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_names.h"
#include "typing_field.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

// kFlush lies above the highest Unicode code point, so no typed key can collide with it.
constexpr uint32_t kBackspace = 8, kFlush = 0xF1F1F1;

struct TypingRow {
  std::string file;
  std::string name;
  int method;
  uint32_t options;
  std::u32string keys;
  std::vector<std::string> preedits;
  std::string field;
  bool words;  // typed with the small word tables of data/words loaded
};

// Empty fields are kept: a||b gives three parts and an empty text gives one empty part, so a
// one-key row with an empty preedit still has one entry.
std::vector<std::string> split(const std::string &text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep) {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// Columns are the name, options as a decimal number, the keys, the preedits separated by |, and
// the expected field. Blank and # lines are skipped. A bad column count, or a file giving no rows
// (missing or empty), throws while the test suite is being registered.
std::vector<TypingRow> load(const std::string &file, int method, bool words = false) {
  std::ifstream in(std::string(ZELVAN_ENGINE_TEST_DATA) + "/" + file);
  std::vector<TypingRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols = split(line, '\t');
    if (cols.size() != 5) throw std::runtime_error(file + ": malformed row: " + line);
    std::u32string keys = code_points(unescape(cols[2], true));
    // After unescaping, \f and \b in the keys become kFlush and kBackspace.
    for (char32_t &k : keys) k = k == '\f' ? kFlush : k == '\b' ? kBackspace : k;
    rows.push_back({file, cols[0], method, static_cast<uint32_t>(std::stoul(cols[1])), keys,
                    split(cols[3], '|'), unescape(cols[4], false), words});
  }
  if (rows.empty()) throw std::runtime_error(file + ": no rows");
  return rows;
}

// Failure messages name the file and row instead of printing the raw row.
void PrintTo(const TypingRow &row, std::ostream *os) {
  *os << row.file << ": " << row.name;
}

class Typing : public testing::TestWithParam<TypingRow> {};

TEST_P(Typing, PreeditAfterEveryKeyAndFinalField) {
  const TypingRow &row = GetParam();
  ASSERT_EQ(row.keys.size(), row.preedits.size()) << "one preedit per key";
  clear_word_tables();
  if (row.words) {
    ASSERT_GT(vupa_load_data_dir(ZELVAN_ENGINE_TEST_DATA "/words"), 0);
  }
  vupa_engine *e = vupa_new();
  vupa_set_method(e, row.method);
  vupa_set_options(e, row.options);
  TypingField field;
  vupa_edit edit;
  for (size_t i = 0; i < row.keys.size(); ++i) {
    uint32_t key = row.keys[i];
    int handled = 1;
    // A flush counts as handled. The edit is applied before an unhandled key is passed on, so the
    // engine's deletions and commits come before the application's own insertion.
    if (key == kFlush) {
      vupa_flush(e, &edit);
    } else {
      handled = key == kBackspace ? vupa_backspace(e, &edit) : vupa_key(e, key, &edit);
    }
    field.apply(edit);
    if (!handled) field.pass(key);
    EXPECT_EQ(field.preedit(), row.preedits[i]) << "after key " << i + 1;
  }
  // A final flush commits whatever is still composing, so the field must be complete and the
  // preedit empty.
  vupa_flush(e, &edit);
  field.apply(edit);
  EXPECT_EQ(field.text(), row.field);
  EXPECT_EQ(field.preedit(), "");
  vupa_free(e);
  clear_word_tables();
}

std::string name(const testing::TestParamInfo<TypingRow> &info) {
  return row_name(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Telex, Typing, testing::ValuesIn(load("telex.tsv", VUPA_TELEX)), name);
INSTANTIATE_TEST_SUITE_P(Vni, Typing, testing::ValuesIn(load("vni.tsv", VUPA_VNI)), name);
INSTANTIATE_TEST_SUITE_P(TelexWithWords, Typing,
                         testing::ValuesIn(load("telex_words.tsv", VUPA_TELEX, true)), name);
INSTANTIATE_TEST_SUITE_P(VniWithWords, Typing,
                         testing::ValuesIn(load("vni_words.tsv", VUPA_VNI, true)), name);

}  // namespace
}  // namespace zelvan::test
