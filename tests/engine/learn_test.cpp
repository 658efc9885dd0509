// Learning from the user's corrections, shorthand and the Tab suggestion, typed through the
// engine as whole texts ("\b" deletes, "⇥" accepts the suggestion) against small word tables.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <string>

#include "engine_handle.h"
#include "test_names.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

std::string convert(vupa_engine *e, const std::string &text) {
  char out[1024];
  vupa_convert(e, text.c_str(), out, sizeof out);
  return out;
}

// Types keys without the final flush of a conversion, which would withdraw the suggestion.
std::string type(vupa_engine *e, const std::string &keys) {
  std::string out;
  vupa_edit edit;
  for (const char *p = keys.c_str(); *p;) {
    vupa_type_char(e, utf8_get(&p), &edit);
    out += edit.commit;
  }
  return out;
}

// A learned choice as "value count", or "" when none.
std::string learned(const char *keys) {
  const char *v = dict_val(kTableLearned, keys);
  return v ? std::string(v) + " " + std::to_string(dict_raw_count(kTableLearned, keys)) : "";
}

constexpr uint32_t kDefault = VUPA_OPT_DEFAULT;
constexpr uint32_t kShorthand = VUPA_OPT_DEFAULT | VUPA_OPT_SHORTHAND;

struct Row {
  const char *name;
  uint32_t options;
  const char *typed;
  const char *expected;
  const char *keys;     // learned choice to check afterwards
  const char *learned;  // "value count", or "" for none
};

const Row kRows[] = {
    // á deleted with its space and typed again: the keys were meant as typed.
    {"retyped_as_stays_as_typed", kDefault, "as \b\bas ", "as ", "as", "e 1"},
    {"learned_choice_sticks", kDefault, "as \b\bas as as ", "as as as ", "as", "e 1"},
    {"retyped_again_learns_the_reading", kDefault, "as \b\bas as \b\b\bas ", "as á ", "as", "v 2"},
    // Retyped only to change its case: no language correction is learned.
    {"retyped_in_capitals", kDefault, "as \b\bAS ", "AS ", "as", ""},
    {"retyped_capitalised", kDefault, "vieetj \b\b\b\b\bVieetj vieetj ", "Việt việt ", "vieetj",
     ""},
    {"one_character_deleted", kDefault, "as \bn ", "án ", "as", ""},
    {"deleted_past_the_word", kDefault, "ba as \b\b\bas ", "baá ", "as", ""},
    {"other_keys_typed", kDefault, "as \b\bam ", "am ", "as", ""},
    {"a_new_word_ends_the_deleting", kDefault, "as \bb\b\bas ", "á ", "as", ""},
    {"learning_off", kDefault & ~VUPA_OPT_LEARN, "as \b\bas ", "á ", "as", ""},
    // Shorthand, in the case it was typed in.
    {"shorthand", kShorthand, "ko Ko KO ", "không Không KHÔNG ", "ko", ""},
    {"shorthand_single_capital", kShorthand, "k K ", "không Không ", "k", ""},
    {"shorthand_after_capitals", kShorthand, "USA K ", "USA KHÔNG ", "k", ""},
    {"shorthand_proper_name", kShorthand, "vn VN ", "Việt Nam VIỆT NAM ", "vn", ""},
    {"shorthand_after_a_digit", kShorthand, "5ko ", "5ko ", "ko", ""},
    {"shorthand_before_a_slash", kShorthand, "ko/", "ko/", "ko", ""},
    {"shorthand_after_foreign_word", kShorthand, "hi the hi ", "chào the hi ", "hi", ""},
    {"shorthand_off", kDefault, "ko ", "ko ", "ko", ""},
    {"shorthand_retyped_is_kept", kShorthand, "ko \b\b\b\b\b\bko ko ", "ko ko ", "ko", "n 1"},
    {"shorthand_retyped_without_learning", kShorthand & ~VUPA_OPT_LEARN, "ko \b\b\b\b\b\bko ko ",
     "không không ", "ko", ""},
};

class Learning : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    clear_word_tables();
    load_table(kTableShorthand, "ko\tkhông\nk\tkhông\nvn\tViệt Nam\nhi\tchào\tB\n");
    load_table(kTableEnglish, "the\t100\n");
    load_table(kTableSyllables, "á\nkhông\nchào\nviệt\nnam\n");
  }
  void TearDown() override { clear_word_tables(); }
};

TEST_P(Learning, TypedTextAndLearnedChoice) {
  const Row &r = GetParam();
  Engine e = make_engine(r.options);
  EXPECT_EQ(convert(e.get(), r.typed), r.expected);
  EXPECT_EQ(learned(r.keys), r.learned);
}

INSTANTIATE_TEST_SUITE_P(Table, Learning, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Learning, CommittedWordsAreCountedOnceTheNextOneComes) {
  clear_word_tables();
  load_table(kTableSyllables, "việt\nnam\n");
  Engine e = make_engine(kDefault);
  convert(e.get(), "vieetj nam vieetj");
  EXPECT_EQ(dict_raw_count(kTablePersonal, "việt"), 1u);
  EXPECT_EQ(dict_raw_count(kTablePersonal, "nam"), 1u);
  vupa_reset(e.get());  // the last word waits for the next one or a reset
  EXPECT_EQ(dict_raw_count(kTablePersonal, "việt"), 2u);
  convert(e.get(), "ba ");  // a word of neither language is not counted
  vupa_reset(e.get());
  EXPECT_EQ(dict_size(kTablePersonal), 2u);
  Engine off = make_engine(kDefault & ~VUPA_OPT_LEARN);
  convert(off.get(), "vieetj nam ");
  vupa_reset(off.get());
  EXPECT_EQ(dict_raw_count(kTablePersonal, "việt"), 2u);
  clear_word_tables();
}

// "as" is both a common English word and the keys of the common Vietnamese á.
class Suggestion : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_word_tables();
    load_table(kTableSyllables, "á\n");
    load_table(kTableFrequencies, "#total\t1000000\ná\t10000\n");
    load_table(kTableEnglish, "#total\t1000000\nas\t5000\n");
  }
  void TearDown() override { clear_word_tables(); }
  Engine e_ = make_engine(kDefault);
  vupa_edit edit_{};
};

TEST_F(Suggestion, LivesUntilTheNextKey) {
  EXPECT_EQ(type(e_.get(), "as "), "á ");
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(vupa_suggestion(e_.get(), buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "as");
  EXPECT_EQ(vupa_suggestion(e_.get(), buf, 2), 1);
  EXPECT_STREQ(buf, "a") << "cut to the buffer";
  EXPECT_EQ(vupa_suggestion(e_.get(), nullptr, 0), 1);
  vupa_key(e_.get(), 'x', &edit_);
  EXPECT_EQ(vupa_suggestion(e_.get(), buf, sizeof buf), 0);
  edit_.backspace = 9;
  EXPECT_EQ(vupa_accept_suggestion(e_.get(), &edit_), 0);
  EXPECT_EQ(edit_.backspace, 0) << "the edit is cleared";
  EXPECT_EQ(vupa_suggestion(nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(vupa_accept_suggestion(nullptr, &edit_), 0);
}

TEST_F(Suggestion, OnlyAfterAnAmbiguousWordAndASpace) {
  const struct {
    const char *typed;
    uint32_t options;
  } none[] = {{"as.", kDefault}, {"as", kDefault}, {"ba ", kDefault}, {"as ", kDefault & ~128u}};
  for (const auto &c : none) {
    Engine e = make_engine(c.options);
    type(e.get(), c.typed);
    EXPECT_EQ(vupa_suggestion(e.get(), nullptr, 0), 0) << c.typed;
  }
}

TEST_F(Suggestion, AcceptingReplacesTheWordAndLearns) {
  type(e_.get(), "as ");
  ASSERT_EQ(vupa_accept_suggestion(e_.get(), &edit_), 1);
  EXPECT_EQ(edit_.backspace, 2);
  EXPECT_STREQ(edit_.commit, "as ");
  EXPECT_EQ(edit_.mode, VUPA_LANG_FOREIGN);
  EXPECT_EQ(edit_.corrected, 1);
  EXPECT_EQ(learned("as"), "e 1");
  EXPECT_EQ(vupa_suggestion(e_.get(), nullptr, 0), 0) << "taken once";
  EXPECT_EQ(vupa_accept_suggestion(e_.get(), &edit_), 0);
  // Typed as text: the accepted choice holds for the words that follow.
  Engine e = make_engine(kDefault);
  EXPECT_EQ(convert(e.get(), "as \u21E5as "), "as as ");
}

TEST_F(Suggestion, TheReadingIsOfferedForKeysLeftAsTyped) {
  load_table(kTableLearned, "");
  dict_add(kTableLearned, "as", "e", 1);
  EXPECT_EQ(convert(e_.get(), "as "), "as ");
  EXPECT_EQ(vupa_suggestion(e_.get(), nullptr, 0), 0) << "a learned choice is not second-guessed";
  dict_clear(kTableLearned);
  load_table(kTableEnglish, "#total\t1000\nas\t900\n");  // now English by far
  EXPECT_EQ(type(e_.get(), "as "), "as ");
  char buf[16];
  ASSERT_EQ(vupa_suggestion(e_.get(), buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "á");
  EXPECT_EQ(convert(e_.get(), "As \u21E5"), "Á ");
  EXPECT_EQ(learned("as"), "v 1");
}

}  // namespace
}  // namespace zelvan::test
