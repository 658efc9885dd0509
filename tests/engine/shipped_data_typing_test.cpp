// Typing with the shipped word tables: every row of data/shipped_data.tsv is typed into a fresh
// engine with the tables of resources/data loaded, the way zelvan-convert types text, and the text
// it leaves is compared. Catches regenerated tables that break a case depending on the data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "test_names.h"
#include "typing_field.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

struct ShippedRow {
  std::string name;
  int method;
  uint32_t options;
  std::string keys;
  std::string text;
};

std::vector<ShippedRow> load_rows() {
  std::ifstream in(ZELVAN_ENGINE_TEST_DATA "/shipped_data.tsv");
  std::vector<ShippedRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::istringstream fields(line);
    for (std::string col; std::getline(fields, col, '\t');) cols.push_back(col);
    if (cols.size() != 5 || (cols[1] != "telex" && cols[1] != "vni"))
      throw std::runtime_error("shipped_data.tsv: malformed row: " + line);
    rows.push_back({cols[0], cols[1] == "vni" ? VUPA_VNI : VUPA_TELEX,
                    static_cast<uint32_t>(std::stoul(cols[2])), unescape(cols[3], true), cols[4]});
  }
  if (rows.empty()) throw std::runtime_error("shipped_data.tsv: no rows");
  return rows;
}

class ShippedData : public testing::TestWithParam<ShippedRow> {
 protected:
  static void SetUpTestSuite() {
    clear_word_tables();
    ASSERT_GT(vupa_load_data_dir(ZELVAN_DATA_DIR), 0) << "no word tables in " ZELVAN_DATA_DIR;
  }
  static void TearDownTestSuite() { clear_word_tables(); }
};

TEST_P(ShippedData, TypesTheExpectedText) {
  const ShippedRow &row = GetParam();
  dict_clear('o');  // what an earlier row taught the engine must not change this one
  dict_clear('p');
  convert::Options options;
  options.method = row.method;
  options.bits = row.options;
  convert::Converter converter(options);
  EXPECT_EQ(converter.convert(row.keys), row.text) << "keys: " << row.keys;
}

std::string name(const testing::TestParamInfo<ShippedRow> &info) {
  return row_name(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedData, testing::ValuesIn(load_rows()), name);

}  // namespace
}  // namespace zelvan::test
