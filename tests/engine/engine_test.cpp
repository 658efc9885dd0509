// The engine record and its key-level calls: limits of the key and letter buffers, cutting of
// outputs, pointer checks, option changes mid-word, reset and the context kept between words.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <cstring>
#include <memory>
#include <string>

#include "pipeline.h"
#include "text.h"
#include "typing_field.h"

namespace zelvan::test {
namespace {

// Frees the engine through vupa_free when the pointer goes out of scope, so each test releases its
// engine even when a fatal assertion ends it early.
struct EngineDeleter {
  void operator()(vupa_engine *e) const { vupa_free(e); }
};
using Engine = std::unique_ptr<vupa_engine, EngineDeleter>;

// Options are set before the method. make_engine(0) gives a Telex engine with no option bits,
// which the limit and context tests below rely on.
Engine make_engine(uint32_t options, int method = VUPA_TELEX) {
  Engine e(vupa_new());
  vupa_set_options(e.get(), options);
  vupa_set_method(e.get(), method);
  return e;
}

// Types keys and returns the last edit.
vupa_edit type(vupa_engine *e, const std::string &keys) {
  // The edit starts zeroed and each key overwrites it, so only the final key's edit is returned.
  // An empty string returns the zeroed edit.
  vupa_edit edit{};
  // utf8_get moves p past one whole UTF-8 character, so a multibyte letter such as "ệ" reaches the
  // engine as one code point.
  for (const char *p = keys.c_str(); *p;) vupa_key(e, utf8_get(&p), &edit);
  return edit;
}

TEST(Engine, NewEngineDefaults) {
  Engine e(vupa_new());
  EXPECT_EQ(e->method, VUPA_TELEX);
  EXPECT_EQ(vupa_get_options(e.get()), 211u);
  // An unknown method number such as 7 leaves the current method in place.
  vupa_set_method(e.get(), 7);
  EXPECT_EQ(e->method, VUPA_TELEX);
  vupa_set_method(e.get(), VUPA_VNI);
  EXPECT_EQ(e->method, VUPA_VNI);
}

TEST(Engine, NullPointersAreRefused) {
  vupa_edit edit{};
  Engine e = make_engine(0);
  EXPECT_EQ(vupa_key(nullptr, 'a', &edit), 0);
  EXPECT_EQ(vupa_key(e.get(), 'a', nullptr), 0);
  // Besides returning 0, the refused key must not be counted.
  EXPECT_EQ(e->key_count, 0);
  EXPECT_EQ(vupa_backspace(nullptr, &edit), 0);
  EXPECT_EQ(vupa_backspace(e.get(), nullptr), 0);
  vupa_flush(nullptr, &edit);
  vupa_flush(e.get(), nullptr);
  vupa_reset(nullptr);
  vupa_set_options(nullptr, 1);
  vupa_set_method(nullptr, 1);
  EXPECT_EQ(vupa_get_options(nullptr), 0u);
  vupa_free(nullptr);
  v_syllable s{};
  // Setting count to 3 first shows that composing with a null engine clears the syllable rather
  // than leaving it untouched.
  s.count = 3;
  vupa_compose(nullptr, &s, nullptr, 0);
  EXPECT_EQ(s.count, 0);
  vupa_compose(e.get(), nullptr, nullptr, 0);
  EXPECT_EQ(v_valid(nullptr) + v_plausible(nullptr) + v_spell_rules(nullptr), 0);
  EXPECT_EQ(v_tone_pos(nullptr, 0), -1);
  EXPECT_EQ(v_render(nullptr, 0, nullptr, 10) + v_plain(nullptr, 0, 1, nullptr, 4), 0u);
  EXPECT_EQ(utf8_get(nullptr) + utf8_count(nullptr), 0u);
}

TEST(Limits, FortyNinthKeyCommitsTheFirst48AsTyped) {
  Engine e = make_engine(0);
  std::string keys;
  // Sixteen repeats of "aas" make 48 keys, which the next check expects to equal VUPA_MAX_KEYS.
  for (int i = 0; i < 16; ++i) keys += "aas";
  vupa_edit edit = type(e.get(), keys);
  EXPECT_EQ(e->key_count, VUPA_MAX_KEYS);
  EXPECT_EQ(std::string(edit.preedit), keys) << "more than 32 keys are never composed";
  // The 49th key commits all 48 keys unchanged and starts a new word holding just itself.
  edit = type(e.get(), "d");
  EXPECT_EQ(std::string(edit.commit), keys);
  EXPECT_EQ(std::string(edit.preedit), "d");
  EXPECT_EQ(e->key_count, 1);
  EXPECT_EQ(e->space_before, 0);
}

TEST(Limits, ThirtyTwoKeysAreComposedAndThirtyThreeAreNot) {
  Engine e = make_engine(0);
  // "dd" plus 30 b's is 32 keys, still composed (dd gives đ). One more b makes 33, and the preedit
  // falls back to the raw keys.
  std::string keys = "dd" + std::string(30, 'b');
  EXPECT_EQ(std::string(type(e.get(), keys).preedit), "đ" + std::string(30, 'b'));
  EXPECT_EQ(std::string(type(e.get(), "b").preedit), keys + "b");
  EXPECT_EQ(std::string(type(e.get(), " ").commit), keys + "b ");
}

TEST(Limits, LettersPastTheThirtySecondAreDropped) {
  Engine e = make_engine(0);
  // Forty keys stay under the key limit, but the composed syllable keeps only V_MAX_LETTERS
  // letters.
  type(e.get(), std::string(40, 'b'));
  v_syllable s;
  vupa_compose(e.get(), &s, nullptr, 0);
  EXPECT_EQ(s.count, V_MAX_LETTERS);
}

TEST(Limits, CopiesNeverSplitACharacter) {
  std::string word;
  for (int i = 0; i < 200; ++i) word += "ệ";  // 3 bytes each
  char commit[VUPA_COMMIT_SIZE] = "a";
  append_cut(commit, sizeof commit, word.c_str());
  // The commit holds "a" plus 170 whole 3-byte characters. A 171st would need bytes past the 511
  // that fit, so it is left out rather than split.
  EXPECT_EQ(std::strlen(commit), 1u + 3 * 170);  // 511 bytes
  char preedit[VUPA_PREEDIT_SIZE];
  copy_cut(preedit, sizeof preedit, word.c_str());
  EXPECT_EQ(std::strlen(preedit), 255u);
  copy_cut(preedit, sizeof preedit, ("ab" + word).c_str());
  // With "ab" in front, 2 + 84×3 = 254 bytes. An 85th "ệ" would reach 257.
  EXPECT_EQ(std::strlen(preedit), 254u);
  EXPECT_EQ(code_points(preedit).size(), 2u + 84);
  char full[VUPA_PREEDIT_SIZE];
  // "ư" is 2 bytes, so this fills all 255 bytes. Capitalising it to the 2-byte "Ư" still fits.
  copy_cut(full, sizeof full, ("ư" + std::string(253, 'a')).c_str());
  capitalize(full, sizeof full);
  EXPECT_EQ(std::string(full), "Ư" + std::string(253, 'a'));
}

TEST(Engine, TurningVietnameseOffCommitsTheWordFirst) {
  Engine e = make_engine(0);
  type(e.get(), "aa");
  vupa_set_options(e.get(), VUPA_OPT_OFF);
  vupa_edit edit{};
  // Switching off does not commit at once. The pending "â" is committed with the next key, which
  // returns 0, and a later key commits nothing.
  EXPECT_EQ(vupa_key(e.get(), 'b', &edit), 0);
  EXPECT_STREQ(edit.commit, "â");
  EXPECT_EQ(vupa_key(e.get(), 'c', &edit), 0);
  EXPECT_STREQ(edit.commit, "");
}

TEST(Engine, UnencodableCodePointsCommitAsReplacement) {
  Engine e = make_engine(0);
  EXPECT_STREQ(type(e.get(), "a").preedit, "a");
  vupa_edit edit{};
  // A surrogate and a value past the Unicode range each commit as U+FFFD. The first one also
  // commits the pending "a".
  EXPECT_EQ(vupa_key(e.get(), 0xD800, &edit), 1);
  EXPECT_STREQ(edit.commit, "a\xEF\xBF\xBD");
  EXPECT_EQ(vupa_key(e.get(), 0x110000, &edit), 1);
  EXPECT_STREQ(edit.commit, "\xEF\xBF\xBD");
  EXPECT_EQ(vupa_key(e.get(), 0x1F600, &edit), 1);
  EXPECT_STREQ(edit.commit, "\xF0\x9F\x98\x80");
}

TEST(Engine, KeepsTheTwoPreviousWords) {
  Engine e = make_engine(0);
  type(e.get(), "an bif ");
  EXPECT_STREQ(e->prev_word, "bì");
  EXPECT_STREQ(e->prev_prev_word, "an");
  EXPECT_EQ(e->space_before, 1);
  // The comma ends "toi", so the following word has no word before the comma as its
  // prev_prev_word.
  type(e.get(), "toi,");
  EXPECT_STREQ(e->prev_word, "toi");
  EXPECT_STREQ(e->prev_prev_word, "bì");
  type(e.get(), "ddi ");
  EXPECT_STREQ(e->prev_prev_word, "") << "the comma separated the two words";
  EXPECT_EQ(e->last_lang, VUPA_LANG_VI);
  EXPECT_EQ(e->lang_before, VUPA_LANG_UNKNOWN);
}

TEST(Engine, ResetForgetsTheWordAndTheSentenceContext) {
  Engine e = make_engine(VUPA_OPT_PUNCT);
  // With VUPA_OPT_PUNCT on, a period followed by a space sets capitalize_next.
  type(e.get(), "chaof. ");
  EXPECT_EQ(e->capitalize_next, 1);
  type(e.get(), "aa");
  vupa_reset(e.get());
  EXPECT_EQ(e->key_count, 0);
  EXPECT_EQ(e->capitalize_next, 0);
  EXPECT_STREQ(e->prev_word, "");
  EXPECT_EQ(e->last_char, 0u);
  EXPECT_EQ(e->last_lang, VUPA_LANG_VI) << "the language history is kept";
  vupa_edit edit = type(e.get(), "vieetj");
  EXPECT_STREQ(edit.preedit, "việt");
}

// Backspaces after a commit count towards deleting exactly that word and its terminator.
TEST(Engine, BackspacesTrackTheDeletionOfTheLastWord) {
  // Retype tracking is checked with VUPA_OPT_LEARN on. The committed "á " counts as 2 characters:
  // the word and its space.
  Engine e = make_engine(VUPA_OPT_LEARN);
  type(e.get(), "as ");
  EXPECT_EQ(e->retype_state, kRetypeArmed);
  EXPECT_EQ(e->retype_chars, 2);
  EXPECT_EQ(e->retype_marker, kRetypeVietnamese);
  EXPECT_STREQ(e->retype_keys, "as");
  vupa_edit edit{};
  // The first backspace removes the space, the second removes the word, and a third goes past it
  // and ends tracking.
  const RetypeState expected[] = {kRetypeArmed, kRetypeDeleted, kRetypeNone};
  for (RetypeState state : expected) {
    EXPECT_EQ(vupa_backspace(e.get(), &edit), 0);
    EXPECT_EQ(e->retype_state, state);
  }
  type(e.get(), "an ");
  EXPECT_EQ(e->retype_state, kRetypeNone) << "a word left as typed has nothing to relearn";
  // A single backspace, then a new letter, abandons the partial deletion.
  type(e.get(), "as ");
  vupa_backspace(e.get(), &edit);
  type(e.get(), "b");
  EXPECT_EQ(e->retype_state, kRetypeNone) << "typing a new word after a partial deletion";
}

}  // namespace
}  // namespace zelvan::test
