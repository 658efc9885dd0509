// The decision's language, reason and ambiguity for words typed into an engine, and how much
// committed text a pending ambiguous word may still rewrite.
#include <gtest/gtest.h>

#include <string>

#include "test_names.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

class WithWords : public testing::Test {
 protected:
  void SetUp() override {
    clear_word_tables();
    ASSERT_GT(vupa_load_data_dir(ZELVAN_ENGINE_TEST_DATA "/words"), 0);
    e_ = vupa_new();
    vupa_set_options(e_, VUPA_OPT_AUTOLANG | VUPA_OPT_SPELL);
  }
  void TearDown() override {
    vupa_free(e_);
    clear_word_tables();
  }
  void type(const std::string &keys) {
    for (char k : keys) vupa_key(e_, static_cast<unsigned char>(k), &edit_);
  }
  vupa_engine *e_ = nullptr;
  vupa_edit edit_{};
};

struct DecideRow {
  const char *name;
  const char *before;  // typed and committed first
  const char *keys;
  uint32_t following;
  const char *text;
  int mode, fixed, reason, ambiguous;
};

class Decide : public WithWords, public testing::WithParamInterface<DecideRow> {};

TEST_P(Decide, LanguageReasonAndAmbiguity) {
  const DecideRow &row = GetParam();
  type(row.before);
  type(row.keys);
  char text[VUPA_TEXT_SIZE];
  int mode = -1, fixed = -1, reason = -1, ambiguous = -1;
  vupa_decide(e_, row.following, text, &mode, &fixed, &reason, &ambiguous);
  EXPECT_STREQ(text, row.text);
  EXPECT_EQ(mode, row.mode);
  EXPECT_EQ(fixed, row.fixed);
  EXPECT_EQ(reason, row.reason);
  EXPECT_EQ(ambiguous, row.ambiguous);
}

const DecideRow kDecideRows[] = {
    {"foreign_word", "", "data", ' ', "data", 2, 0, 1, 0},
    {"common_in_both", "", "as", ' ', "á", 1, 0, 0, 1},
    {"followed_by_underscore", "", "user", '_', "user", 0, 0, 2, 0},
    {"followed_by_digit", "", "as", '2', "as", 0, 0, 2, 0},
    {"after_a_digit", "1", "as", ' ', "as", 0, 0, 2, 0},
    {"vietnamese_word_followed_by_underscore", "", "TIEENGS", '_', "TIẾNG", 1, 0, 0, 0},
    {"frequent_word_tone_key_last_after_underscore", "x_", "banj", ' ', "bạn", 1, 0, 0, 0},
    {"vietnamese_word_after_equals", "--x=", "tieengs", ' ', "tiếng", 1, 0, 0, 0},
    {"rare_word_tone_key_last_after_underscore", "x_", "las", ' ', "las", 0, 0, 2, 0},
    {"english_word_after_underscore", "x_", "as", ' ', "as", 0, 0, 2, 0},
    {"rare_word_after_a_vietnamese_part", "ddi_", "las", ' ', "lá", 1, 0, 0, 0},
    {"rare_word_after_a_part_as_typed", "user_", "las", ' ', "las", 0, 0, 2, 0},
    {"vietnamese_word_after_dot", "x.", "banj", ' ', "bạn", 1, 0, 0, 0},
    {"rare_word_after_dot", "x.", "las", ' ', "las", 0, 0, 2, 0},
    {"vietnamese_word_before_digit", "", "hoopj", '1', "hộp", 1, 0, 0, 0},
    {"english_word_before_digit", "", "as", '1', "as", 0, 0, 2, 0},
    {"mixed_case", "", "macOS", ' ', "macOS", 0, 0, 2, 0},
    {"capitals", "", "USA", ' ', "USA", 0, 0, 2, 0},
    {"capitals_common_in_both", "", "AS", ' ', "AS", 0, 0, 2, 1},
    {"capitals_doubled_key", "", "VIEETJ", ' ', "VIỆT", 1, 0, 0, 0},
    {"unchanged_english_far_more_common", "", "an", ' ', "an", 2, 0, 4, 0},
    {"unchanged_vietnamese_far_more_common", "", "ban", ' ', "ban", 1, 0, 4, 0},
    {"unchanged_vietnamese_only", "", "chao", ' ', "chao", 0, 0, 0, 0},
    {"no_reading", "", "ng", ' ', "ng", 0, 0, 3, 0},
    {"seen_as_typed_in_vietnamese_text", "", "pax", ' ', "pax", 2, 0, 1, 0},
    {"seen_as_typed_after_vietnamese_word", "ddi ", "pax", ' ', "pax", 2, 0, 1, 0},
    {"spelling_repair", "", "ngiax", ' ', "nghĩa", 1, 1, 0, 0},
    {"hook_tilde_repair", "", "nghir", ' ', "nghĩ", 1, 1, 0, 0},
    {"spelling_repair_of_unchanged_keys", "", "ge", ' ', "ghe", 1, 1, 0, 0},
    {"no_spelling_repair_inside_identifier", "__", "ge", '_', "ge", 0, 0, 3, 0},
    {"too_many_keys", "", "abcdefghijabcdefghijabcdefghijabc", 0,
     "abcdefghijabcdefghijabcdefghijabc", 2, 0, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, Decide, testing::ValuesIn(kDecideRows),
                         [](const auto &info) { return row_name(info.param.name); });

TEST_F(WithWords, DecideIgnoresNullOutputs) {
  type("as");
  int mode = 0, fixed = 0, reason = 0;
  vupa_decide(e_, ' ', nullptr, &mode, &fixed, &reason, nullptr);
  vupa_decide(nullptr, ' ', nullptr, &mode, &fixed, &reason, nullptr);
  char text[VUPA_TEXT_SIZE] = "";
  vupa_decide(e_, ' ', text, &mode, &fixed, &reason, nullptr);  // no ambiguity asked
  EXPECT_STREQ(text, "á");
}

// The engines of a thread share what the keys of a word compose to, but only under the same
// method, the same options and the same word tables.
TEST_F(WithWords, EnginesReadTheSameKeysAlikeOnlyUnderTheSameMethodOptionsAndTables) {
  struct Step {
    uint32_t options;
    int method;
    const char *keys, *text;
  };
  const uint32_t plain = VUPA_OPT_AUTOLANG | VUPA_OPT_SPELL;
  const Step steps[] = {
      {plain | VUPA_OPT_OLDTONE, VUPA_TELEX, "hoaf", "hòa"},
      {plain, VUPA_TELEX, "hoaf", "hoà"},
      {plain | VUPA_OPT_OLDTONE, VUPA_TELEX, "hoaf", "hòa"},
      {plain, VUPA_TELEX, "as", "á"},
      {plain, VUPA_VNI, "as", "as"},
      {plain, VUPA_TELEX, "data", "data"},
  };
  char text[VUPA_TEXT_SIZE];
  int mode, fixed, reason;
  for (const Step &step : steps) {
    SCOPED_TRACE(step.keys);
    vupa_engine *e = vupa_new();
    vupa_set_options(e, step.options);
    vupa_set_method(e, step.method);
    for (const char *k = step.keys; *k; ++k) vupa_key(e, static_cast<unsigned char>(*k), &edit_);
    vupa_decide(e, ' ', text, &mode, &fixed, &reason, nullptr);
    EXPECT_STREQ(text, step.text);
    vupa_free(e);
  }
  dict_clear(kTableEnglish);  // "data" is no English word any more
  type("data");
  vupa_decide(e_, ' ', text, &mode, &fixed, &reason, nullptr);
  EXPECT_STREQ(text, "dât");
}

// What the word tables make of a reading (a spelling rule, the other of hook and tilde, an
// irregular word, keys seen as a word of their own) is kept with the analysis: an engine that
// types the same keys after another reads it back whole.
TEST_F(WithWords, EnginesThatTypeTheSameKeysGetTheSameMends) {
  const struct {
    const char *keys, *text;
  } words[] = {{"ngiax", "nghĩa"}, {"nghir", "nghĩ"}, {"ddawks", "đắk"}, {"pax", "pax"}};
  char text[VUPA_TEXT_SIZE];
  int mode, fixed, reason;
  for (const auto &word : words) {
    vupa_engine *engines[2] = {vupa_new(), vupa_new()};  // apart: neither holds the other's view
    for (vupa_engine *e : engines) {
      SCOPED_TRACE(std::string(word.keys) + (e == engines[1] ? ", typed again" : ""));
      vupa_set_options(e, VUPA_OPT_AUTOLANG | VUPA_OPT_SPELL);
      for (const char *k = word.keys; *k; ++k) vupa_key(e, static_cast<unsigned char>(*k), &edit_);
      vupa_decide(e, ' ', text, &mode, &fixed, &reason, nullptr);
      EXPECT_STREQ(text, word.text);
    }
    for (vupa_engine *e : engines) vupa_free(e);
  }
}

TEST_F(WithWords, LookaheadCoversThePendingWordAndTheTextAfterIt) {
  EXPECT_EQ(vupa_lookahead_chars(e_), 0);
  EXPECT_EQ(vupa_lookahead_chars(nullptr), 0);
  type("as ");
  EXPECT_EQ(vupa_lookahead_chars(e_), 2);  // "á "
  type("xyz ");
  EXPECT_EQ(vupa_lookahead_chars(e_), 6);  // "á xyz "
  type("xyz,");
  EXPECT_EQ(vupa_lookahead_chars(e_), 0);  // the wait ended at the comma
}

TEST_F(WithWords, SecondDecisionRewritesExactlyThePendingText) {
  type("as xyz data");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 6);
  EXPECT_STREQ(edit_.commit, "as xyz data ");
  EXPECT_EQ(edit_.corrected, 1);
  EXPECT_EQ(vupa_lookahead_chars(e_), 0);
}

TEST_F(WithWords, PairCorrectionDeletesThePreviousWordAndItsSpace) {
  type("suwax looix");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 4);  // "sữa "
  EXPECT_STREQ(edit_.commit, "sửa lỗi ");
  EXPECT_EQ(edit_.corrected, 1);
}

// An English word capitalised at a sentence start went out as typed: a later decision that
// agrees with it rewrites nothing.
TEST_F(WithWords, CapitalisedForeignPendingWordCountsAsTyped) {
  load_table(kTableEnglish, "this\t50000\n");
  load_table(kTableSyllables, "thí\n");
  vupa_set_options(e_, VUPA_OPT_AUTOLANG | VUPA_OPT_PUNCT);
  type("chaof. this");
  vupa_key(e_, ' ', &edit_);
  EXPECT_STREQ(edit_.commit, "This ");
  ASSERT_EQ(vupa_lookahead_chars(e_), 5);
  type("ddi");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 0);
  EXPECT_STREQ(edit_.commit, "đi ");
}

// The second decision weighs a doubled key (oo) as the first one did: an English word after it
// does not turn a Vietnamese word typed with a doubled key into its keys.
TEST_F(WithWords, SecondDecisionKeepsTheDoubledKeyEvidence) {
  clear_word_tables();
  load_table(kTableSyllables, "chào\nbô\n");
  load_table(kTableFrequencies, "#total\t1000000\nchào\t5000\nbô\t1000\n");
  load_table(kTableEnglish, "#total\t1000000\nboo\t3000\ndata\t800\n");
  type("chaof boo");
  vupa_key(e_, ' ', &edit_);
  EXPECT_STREQ(edit_.commit, "bô ");
  ASSERT_EQ(vupa_lookahead_chars(e_), 3) << "bô waits for the next word";
  type("data");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 0);
  EXPECT_STREQ(edit_.commit, "data ");
}

// A word glued to the next one by _, - or . waits for it: a foreign part after it makes it the
// English word its keys spell, a composed Vietnamese part makes it Vietnamese. Only the word and
// the join are rewritten, and a deletion ends the wait.
TEST_F(WithWords, GluedPartDecidesThePartBeforeIt) {
  clear_word_tables();
  load_table(kTableSyllables, "mã\nsố\n");
  load_table(kTableFrequencies, "#total\t1000000\nmã\t5000\nsố\t5000\n");
  load_table(kTableEnglish, "#total\t1000000\nmax\t300\ndepth\t300\n");
  type("max-");
  EXPECT_STREQ(edit_.commit, "mã-");
  EXPECT_EQ(vupa_lookahead_chars(e_), 3);
  type("depth");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 3);
  EXPECT_STREQ(edit_.commit, "max-depth ");
  EXPECT_EQ(vupa_lookahead_chars(e_), 0);
  type("max_");
  EXPECT_STREQ(edit_.commit, "max_");
  type("soos");
  vupa_key(e_, ' ', &edit_);
  EXPECT_EQ(edit_.backspace, 4);
  EXPECT_STREQ(edit_.commit, "mã_số ");
  type("max-");
  vupa_backspace(e_, &edit_);
  EXPECT_EQ(vupa_lookahead_chars(e_), 0);
}

// Keys that spell a frequent English word keep their Vietnamese reading next to a Vietnamese
// word that usually goes with it in Vietnamese text: before it (first decision) or after it
// (second decision). Without the pair, or after an English word, the English word stays. In the
// same way keys whose reading is a frequent Vietnamese word (max, mã) stay as typed next to an
// English word that usually goes with them in English text.
struct PairRow {
  const char *name;
  const char *pairs;          // the pair table of Vietnamese text
  const char *english_pairs;  // the pair table of English text
  const char *keys;           // typed, then a space
  const char *field;          // the text once every edit is applied
};

class UsualPairs : public WithWords, public testing::WithParamInterface<PairRow> {};

TEST_P(UsualPairs, DecideKeysThatSpellAnEnglishWord) {
  const PairRow &row = GetParam();
  clear_word_tables();
  load_table(kTableSyllables, "thí\ndụ\nví\nchâu\ná\nmã\nthe\n");
  load_table(kTableFrequencies,
             "#total\t1000000\nthí\t30\ndụ\t300\nví\t400\nchâu\t200\ná\t90\nmã\t5000\n");
  load_table(kTableEnglish,
             "#total\t1000000\nthis\t9000\nas\t9000\nnew\t800\nmax\t300\nsize\t900\nthe\t9000\n");
  load_table(kTablePairs, row.pairs);
  load_table(kTableEnglishPairs, row.english_pairs);
  std::string field;
  for (char k : std::string(row.keys) + " ") {
    vupa_key(e_, static_cast<unsigned char>(k), &edit_);
    for (int i = 0; i < edit_.backspace && !field.empty(); ++i) {
      while ((field.back() & 0xC0) == 0x80) field.pop_back();  // continuation bytes
      field.pop_back();
    }
    field += edit_.commit;
  }
  EXPECT_EQ(field, row.field);
}

const PairRow kPairRows[] = {
    {"pair_after_decides_again", "thí dụ\t20\n", "", "this duj", "thí dụ "},
    {"no_pair_english_stays", "", "", "this duj", "this dụ "},
    {"pair_before_decides_at_once", "ví thí\t5\n", "", "vis this", "ví thí "},
    {"pair_seen_too_rarely", "ví thí\t2\n", "", "vis this", "ví this "},
    {"pair_before_holds_when_english_follows", "ví thí\t5\n", "", "vis this new", "ví thí new "},
    {"capital_letter_after_its_usual_word", "châu á\t50\n", "", "chaau AS", "châu Á "},
    {"capital_letter_without_pair", "", "", "chaau AS", "châu AS "},
    {"english_pair_after_decides_again", "", "max size\t14\n", "max size", "max size "},
    {"no_english_pair_reading_stays", "", "", "max size", "mã size "},
    {"english_pair_before_decides_at_once", "", "the max\t5\n", "the max", "the max "},
    {"english_pair_seen_too_rarely", "", "the max\t2\n", "the max", "the mã "},
    {"english_pair_with_a_word_of_both_tables", "", "max the\t5\n", "max the", "max the "},
    {"word_of_both_tables_alone_decides_nothing", "", "", "max the", "mã the "},
    {"english_pair_before_holds_when_english_follows", "", "the max\t5\n", "the max size",
     "the max size "},
};

INSTANTIATE_TEST_SUITE_P(Table, UsualPairs, testing::ValuesIn(kPairRows),
                         [](const auto &info) { return row_name(info.param.name); });

}  // namespace
}  // namespace zelvan::test
