// Whole-text conversion as if typed, and sentence fixing of finished text.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <cstring>
#include <string>

#include "engine_handle.h"
#include "word_tables.h"

namespace zelvan::test {
namespace {

struct ConvertRow {
  const char *name;
  uint32_t options;
  const char *typed;
  size_t size;
  const char *expected;
};

// In the typed text, \b acts as backspace. aa\bn removes the second a key before it can join the
// first. With options 0, ab \b\bc deletes the committed space and b. For the cut rows, vi plus ệ
// would need 5 bytes plus a terminator, more than the 4 available, and ab plus a terminator
// exactly fills 3.
const ConvertRow kConvert[] = {
    {"telex", VUPA_OPT_DEFAULT, "vieetj nam", 64, "việt nam"},
    {"backspace_removes_a_key", VUPA_OPT_DEFAULT, "aa\bn", 64, "an"},
    {"backspace_removes_committed_characters", 0, "ab \b\bc", 64, "ac"},
    {"backspace_on_empty_output", 0, "\b\bab", 64, "ab"},
    {"tab_and_line_break_kept", 0, "a\tb\nc\r", 64, "a\tb\nc\r"},
    {"input_off_passes_keys_through", VUPA_OPT_OFF, "vieetj nam", 64, "vieetj nam"},
    {"cut_at_a_character", 0, "vieetj", 4, "vi"},
    {"cut_before_the_terminator", 0, "ab cd", 3, "ab"},
};

class Convert : public ::testing::TestWithParam<ConvertRow> {
 protected:
  // The word tables are cleared before each row so tables loaded by other tests cannot change the
  // conversion.
  void SetUp() override { clear_word_tables(); }
};

TEST_P(Convert, ReturnsTheCommittedText) {
  const ConvertRow &r = GetParam();
  Engine e = make_engine(r.options);
  char out[64];
  size_t n = vupa_convert(e.get(), r.typed, out, r.size);
  EXPECT_STREQ(out, r.expected);
  // vupa_convert returns the byte length written, without the terminator.
  EXPECT_EQ(n, std::strlen(r.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, Convert, ::testing::ValuesIn(kConvert),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Convert, RefusesMissingBuffers) {
  Engine e = make_engine(0);
  char out[8] = "keep";
  // Size 0 leaves the buffer untouched. A null engine still writes an empty string when there is
  // room. A null text or a null output returns 0.
  EXPECT_EQ(vupa_convert(e.get(), "ab", out, 0), 0u);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(vupa_convert(nullptr, "ab", out, sizeof out), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(vupa_convert(e.get(), nullptr, out, sizeof out), 0u);
  EXPECT_EQ(vupa_convert(e.get(), "ab", nullptr, 8), 0u);
}

struct FixRow {
  const char *name;
  uint32_t options;
  const char *input;
  const char *expected;
  int fixes;
};

constexpr uint32_t kDefault = VUPA_OPT_DEFAULT;

// The expected count is the number of words changed. OLDTONE on its own turns both THUỶ and hoà to
// the old style, for 2 fixes. Case is carried onto corrections: KO becomes KHÔNG. The pair
// correction is not applied across two spaces. With options 0, neither the hook and tilde swap nor
// the tables apply.
const FixRow kFix[] = {
    {"new_tone_style", kDefault, "Tôi đi hòa bình.", "Tôi đi hoà bình.", 1},
    {"old_tone_style_kept", kDefault | VUPA_OPT_OLDTONE, "Tôi đi hòa bình.", "Tôi đi hòa bình.", 0},
    {"to_the_old_style", VUPA_OPT_OLDTONE, "THUỶ hoà", "THỦY hòa", 2},
    {"hook_and_tilde", kDefault, "cữa nhà", "cửa nhà", 1},
    {"hook_and_tilde_needs_spelling", 0, "cữa nhà", "cữa nhà", 0},
    {"single_word_fix_in_case", kDefault, "ko, Ko và KO", "không, Không và KHÔNG", 3},
    {"pair_fix", kDefault, "Sữa chữa xe", "Sửa chữa xe", 1},
    {"pair_needs_one_space", kDefault, "sữa  chữa", "sữa  chữa", 0},
    {"tables_need_spelling", 0, "ko sữa chữa", "ko sữa chữa", 0},
    {"invalid_utf8_copied", kDefault, "a\xFF hòa\xC3", "a\xFF hoà\xC3", 1},
    {"empty", kDefault, "", "", 0},
};

class FixText : public ::testing::TestWithParam<FixRow> {
 protected:
  void SetUp() override {
    clear_word_tables();
    // The corrections table holds one wrong-to-right pair per line, separated by a tab. A key may
    // be a two-word phrase.
    load_table(kTableSyllables, "cửa\nnhà\nsữa\nsửa\nchữa\nxe\nkhông\n");
    load_table(kTableCorrections, "ko\tkhông\nsữa chữa\tsửa chữa\n");
  }
  // The tables are cleared again so that later suites start with them empty.
  void TearDown() override { clear_word_tables(); }
};

TEST_P(FixText, FixesWordsAndCopiesTheRest) {
  const FixRow &r = GetParam();
  Engine e = make_engine(r.options);
  char out[128];
  EXPECT_EQ(vupa_fix_text(e.get(), r.input, out, sizeof out), r.fixes);
  EXPECT_STREQ(out, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FixText, ::testing::ValuesIn(kFix),
                         [](const auto &info) { return std::string(info.param.name); });

// Long texts and long runs are the user's words too: nothing is dropped.
TEST_F(FixText, LongTextsAndLongRunsArePassedThroughWhole) {
  Engine e = make_engine(kDefault);
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "xe ";
  text += std::string(200, 'a') + " " + std::string(300, '!') + " hòa";
  // ò and à have the same byte length in these strings, so the only fix, on the final hòa, keeps
  // the text length. The long letter and punctuation runs must come out byte for byte.
  std::string expected = text.substr(0, text.size() - 4) + "hoà";
  std::string out(text.size() + 16, '\0');
  EXPECT_EQ(vupa_fix_text(e.get(), text.c_str(), out.data(), out.size()), 1);
  out.resize(std::strlen(out.c_str()));
  EXPECT_EQ(out, expected);
}

TEST_F(FixText, OutputIsCutWithoutGaps) {
  Engine e = make_engine(kDefault);
  char out[16];
  std::memset(out, 'x', sizeof out);
  // Tôi đi takes 9 bytes, and the terminator fills the 10th. hoà does not fit, and the a after it
  // is not written either, so no word is skipped.
  vupa_fix_text(e.get(), "Tôi đi hòa a", out, 10);  // hoà does not fit, so neither does a
  EXPECT_STREQ(out, "Tôi đi ");
  out[0] = 'k';
  EXPECT_EQ(vupa_fix_text(e.get(), "hòa", out, 0), 0);
  EXPECT_EQ(out[0], 'k');
  EXPECT_EQ(vupa_fix_text(nullptr, "hòa", out, sizeof out), 0);
  // A null engine still copies the text unchanged and returns 0, since nothing was fixed.
  EXPECT_STREQ(out, "hòa") << "without an engine the text is copied";
  EXPECT_EQ(vupa_fix_text(e.get(), nullptr, out, sizeof out), 0);
}

}  // namespace
}  // namespace zelvan::test
