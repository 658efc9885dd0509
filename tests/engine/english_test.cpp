// Scoring keys as a foreign word against their Vietnamese readings, and the hook/tilde repair.
#include <gtest/gtest.h>

#include <string>

#include "test_names.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

// Totals of one million make each count a frequency in millionths.
void load_scoring_tables() {
  clear_word_tables();
  load_table(kTableSyllables, "á\ncơ\nbô\ncó\n");
  load_table(kTableFrequencies,
             "#total\t1000000\ná\t10000\ncơ\t1000\nbô\t1000\ncó\t10000\ncow\t2000\n");
  load_table(kTableEnglish, "#total\t1000000\nas\t5000\ncow\t50\nboo\t3000\ndata\t800\n");
}

struct WinsRow {
  const char *name;
  const char *keys, *reading, *other;
  int adjacent;
  double prior;
  uint32_t options;
  int expected;
};

class EnglishWins : public testing::TestWithParam<WinsRow> {
 protected:
  void SetUp() override {
    load_scoring_tables();
    load_table(kTablePersonal, "cos\t5000\n");
  }
  void TearDown() override { clear_word_tables(); }
};

TEST_P(EnglishWins, ComparesWeightedFrequencies) {
  const WinsRow &row = GetParam();
  vupa_engine *e = vupa_new();
  vupa_set_options(e, row.options);
  EXPECT_EQ(vupa_english_wins(e, row.keys, row.reading, row.other, row.adjacent, row.prior),
            row.expected);
  vupa_free(e);
}

constexpr uint32_t kLearn = VUPA_OPT_LEARN;

const WinsRow kWinsRows[] = {
    // The same keys after a Vietnamese word (prior 0.1) and after an English word (0.85).
    {"as_after_vietnamese", "as", "á", nullptr, 0, 0.1, 0, 0},
    {"as_after_english", "as", "á", nullptr, 0, 0.85, 0, 1},
    {"other_reading_counts_too", "as", "ás", "á", 0, 0.85, 0, 1},
    // A doubled-key mark scales a prior below 0.5 by 0.3, and leaves 0.85 alone.
    {"boo_plain_mark", "boo", "bô", nullptr, 0, 0.4, 0, 1},
    {"boo_doubled_mark", "boo", "bô", nullptr, 1, 0.4, 0, 0},
    {"boo_doubled_mark_english_context", "boo", "bô", nullptr, 1, 0.85, 0, 1},
    {"not_english", "ddi", "đi", nullptr, 0, 0.85, 0, 0},
    {"no_such_vietnamese_word", "data", "dât", nullptr, 0, 0.1, 0, 1},
    // Seen more often as a foreign word in Vietnamese text than its reading, unless the word
    // follows Vietnamese (a mean prior of exactly 0.1 does not pass).
    {"foreign_in_vietnamese_text", "cow", "cơ", nullptr, 0, 0.25, 0, 1},
    {"foreign_in_vietnamese_text_after_vietnamese", "cow", "cơ", nullptr, 0, (0.1 + 0.1) / 2, 0, 0},
    // The user's own foreign words count only with learning on, and only for a foreign context.
    {"personal_without_learning", "cos", "có", nullptr, 0, 0.85, 0, 0},
    {"personal_with_learning", "cos", "có", nullptr, 0, 0.85, kLearn, 1},
    {"personal_after_vietnamese", "cos", "có", nullptr, 0, 0.1, kLearn, 0},
    {"empty_keys", "", "á", nullptr, 0, 0.85, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, EnglishWins, testing::ValuesIn(kWinsRows),
                         [](const auto &info) { return row_name(info.param.name); });

TEST(EnglishWinsTables, NeedsTheVietnameseTable) {
  clear_word_tables();
  load_table(kTableEnglish, "data\t800\n");
  EXPECT_EQ(vupa_english_wins(nullptr, "data", "dât", nullptr, 0, 0.85), 0);
  load_table(kTableSyllables, "a\n");
  EXPECT_EQ(vupa_english_wins(nullptr, "data", "dât", nullptr, 0, 0.85), 1);
  clear_word_tables();
}

struct HoiNgaRow {
  const char *name;
  const char *typed;
  const char *expected;
  int swapped;
};

class FixHoiNga : public testing::TestWithParam<HoiNgaRow> {
 protected:
  void SetUp() override {
    clear_word_tables();
    load_table(kTableSyllables, "nghĩ\nsửa\nsữa\nhoả\n");
  }
  void TearDown() override { clear_word_tables(); }
};

TEST_P(FixHoiNga, SwapsOnlyToAKnownWord) {
  const HoiNgaRow &row = GetParam();
  v_syllable s;
  ASSERT_TRUE(v_parse(row.typed, &s));
  EXPECT_EQ(vupa_fix_hoi_nga(&s), row.swapped);
  char out[VUPA_TEXT_SIZE];
  v_render(&s, 0, out, sizeof out);
  EXPECT_STREQ(out, row.expected);
}

const HoiNgaRow kHoiNgaRows[] = {
    {"hook_to_tilde", "nghỉ", "nghĩ", 1},
    {"both_tones_are_words", "sữa", "sữa", 0},
    {"known_in_the_other_tone_style", "hỏa", "hoả", 0},
    {"tilde_to_hook", "hõa", "hoả", 1},
    {"not_hook_or_tilde", "nghí", "nghí", 0},
    {"found_neither_way", "bẫy", "bẫy", 0},
    {"keeps_capitals", "Nghỉ", "Nghĩ", 1},
};

INSTANTIATE_TEST_SUITE_P(Table, FixHoiNga, testing::ValuesIn(kHoiNgaRows), [](const auto &info) {
  return row_name(info.param.expected) + std::to_string(info.index);
});

TEST(FixHoiNgaTables, NothingWithoutTheVietnameseTable) {
  clear_word_tables();
  v_syllable s;
  ASSERT_TRUE(v_parse("nghỉ", &s));
  EXPECT_EQ(vupa_fix_hoi_nga(&s), 0);
  EXPECT_EQ(vupa_fix_hoi_nga(nullptr), 0);
}

}  // namespace
}  // namespace zelvan::test
