// Statistics of a composition, which tell the language decision how a word was produced, and the
// strict mode in which marks and strokes only reach the last letter.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <cstring>
#include <string>

#include "test_names.h"

namespace zelvan::test {
namespace {

struct StatsCase {
  const char *name;
  int method;
  const char *keys;
  int strict;
  const char *result;
  // tone_undone, hat_undone, horn_undone, stroke_undone, horn_u_pos, undo_adjacent, undo_later,
  // mark_adjacent, mark_later, tone_count
  int stats[10];
};

const StatsCase kCases[] = {
    {"adjacent_circumflex", VUPA_TELEX, "aa", 0, "â", {0, 0, 0, 0, -1, 0, 0, 1, 0, 0}},
    {"later_circumflex", VUPA_TELEX, "ana", 0, "ân", {0, 0, 0, 0, -1, 0, 0, 0, 1, 0}},
    {"data", VUPA_TELEX, "data", 0, "dât", {0, 0, 0, 0, -1, 0, 0, 0, 1, 0}},
    {"circumflex_undone", VUPA_TELEX, "aaa", 0, "aa", {0, 1, 0, 0, -1, 1, 0, 1, 0, 0}},
    {"tone_undone_adjacent", VUPA_TELEX, "ass", 0, "as", {1, 0, 0, 0, -1, 1, 0, 0, 0, 1}},
    {"tone_undone_later", VUPA_TELEX, "asas", 0, "âs", {1, 0, 0, 0, -1, 0, 1, 0, 1, 1}},
    {"tone_changed", VUPA_TELEX, "asfr", 0, "ả", {0, 0, 0, 0, -1, 0, 0, 0, 0, 3}},
    {"lone_w", VUPA_TELEX, "w", 0, "ư", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"lone_w_undone", VUPA_TELEX, "ww", 0, "w", {0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},
    {"stroke_undone", VUPA_TELEX, "ddd", 0, "dd", {0, 0, 0, 1, -1, 1, 0, 1, 0, 0}},
    {"horn_adjacent", VUPA_TELEX, "ow", 0, "ơ", {0, 0, 0, 0, -1, 0, 0, 1, 0, 0}},
    {"vni_stroke_later", VUPA_VNI, "di9", 0, "đi", {0, 0, 0, 0, -1, 0, 0, 0, 1, 0}},
    {"vni_tone_undone", VUPA_VNI, "a11", 0, "a1", {1, 0, 0, 0, -1, 1, 0, 0, 0, 1}},
    {"strict_circumflex", VUPA_TELEX, "ana", 1, "ana", {0, 0, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"strict_horn_pair", VUPA_TELEX, "uonw", 1, "uonw", {0, 0, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"strict_horn_last", VUPA_TELEX, "uow", 1, "ươ", {0, 0, 0, 0, -1, 0, 0, 1, 0, 0}},
    {"strict_vni_stroke", VUPA_VNI, "di9", 1, "di9", {0, 0, 0, 0, -1, 0, 0, 0, 0, 0}},
};

class ComposeStats : public testing::TestWithParam<StatsCase> {};

TEST_P(ComposeStats, ResultAndStatistics) {
  const StatsCase &c = GetParam();
  vupa_engine *e = vupa_new();
  vupa_set_method(e, c.method);
  vupa_edit edit;
  for (const char *k = c.keys; *k; ++k) ASSERT_EQ(vupa_key(e, static_cast<uint8_t>(*k), &edit), 1);
  v_syllable s;
  vupa_compose_stats st;
  vupa_compose(e, &s, &st, c.strict);
  char out[VUPA_TEXT_SIZE];
  v_render(&s, 0, out, sizeof out);
  EXPECT_STREQ(out, c.result);
  const int got[10] = {st.tone_undone, st.hat_undone,    st.horn_undone, st.stroke_undone,
                       st.horn_u_pos,  st.undo_adjacent, st.undo_later,  st.mark_adjacent,
                       st.mark_later,  st.tone_count};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], c.stats[i]) << "statistic " << i;
  EXPECT_EQ(st.strict, c.strict);
  EXPECT_EQ(st.prev_key, c.keys[std::strlen(c.keys) - 1]);
  vupa_free(e);
}

INSTANTIATE_TEST_SUITE_P(Compose, ComposeStats, testing::ValuesIn(kCases),
                         [](const auto &info) { return row_name(info.param.name); });

// The engine carries a word's composition from key to key. After any change of its keys (a
// backspace, another key typed in place of a deleted one, the other typing method chosen in the
// middle of the word) the composing text must still be the composition of all keys from the first.
TEST(ComposeKept, EqualsAFreshCompositionAfterEveryKey) {
  struct Word {
    int method;
    const char *keys;  // '\b' is a backspace; '|' switches to the other method
  };
  const Word kWords[] = {
      {VUPA_TELEX, "nguwowif\b\b\bowf"}, {VUPA_TELEX, "dd\bdduwowcj"}, {VUPA_VNI, "vie6t5\b\b65"},
      {VUPA_TELEX, "tieeng|6s"},         {VUPA_VNI, "tho7|wf\b\bwr"},  {VUPA_TELEX, "aaa\b\ba\b"},
  };
  vupa_engine *e = vupa_new();
  vupa_set_options(e, 0);  // no language decision: the composing text is the composition
  vupa_edit edit;
  for (const Word &w : kWords) {
    int method = w.method;
    vupa_set_method(e, method);
    for (const char *k = w.keys; *k; ++k) {
      if (*k == '|') {
        method = method == VUPA_VNI ? VUPA_TELEX : VUPA_VNI;
        vupa_set_method(e, method);
        continue;
      }
      if (*k == '\b') {
        vupa_backspace(e, &edit);
      } else {
        vupa_key(e, static_cast<uint8_t>(*k), &edit);
      }
      v_syllable s;
      vupa_compose(e, &s, nullptr, 0);
      char fresh[VUPA_TEXT_SIZE];
      v_render(&s, 0, fresh, sizeof fresh);
      EXPECT_STREQ(edit.preedit, fresh) << w.keys << " up to key " << (k - w.keys);
    }
    vupa_key(e, ' ', &edit);
  }
  vupa_free(e);
}

}  // namespace
}  // namespace zelvan::test
