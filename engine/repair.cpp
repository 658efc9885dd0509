// What the word tables offer a reading besides itself (the mends: a spelling rule or the other
// of hook and tilde that makes a known word, an irregular Vietnamese word such as Đắk or Krông,
// keys that are a word of their own), found once with the analysis; and the decision on keys
// whose reading breaks the spelling rules: repaired, taken as the irregular word, kept when a
// doubled key made a plausible start of a syllable, and otherwise left as typed.
#include <cstring>

#include "decide.h"
#include "text.h"

namespace zelvan {

namespace {

// An English word this frequent is never taken for an irregular Vietnamese word.
constexpr uint32_t kFrequentEnglishFrom = 2000;

// The c/k, g/gh and ng/ngh rules (ngiax gives nghĩa), accepted when the table knows the
// repaired word, or, with no table loaded, unless the keys are an English word. A k before a, o
// or u typed with no tone or mark is the chat spelling of a c (ko for không, ka), never a
// misspelt c: such keys stay as typed.
bool find_respelling(WordView &w) {
  if (!w.spell || w.shape != kShapeLower) return false;
  if (!w.changed && w.s.count > 0 && w.s.letters[0].base == 'k') return false;
  v_syllable fixed = w.s;
  if (!v_spell_rules(&fixed) || !v_valid(&fixed)) return false;
  char lower[VUPA_TEXT_SIZE];
  v_render_lower(&fixed, 0, lower, sizeof lower);
  bool foreign = w.english && w.autolang;
  bool accept =
      dict_loaded(kTableSyllables) ? dict_has(kTableSyllables, lower) && !foreign : !foreign;
  if (accept) v_render(&fixed, w.old_style, w.mends.mended, sizeof w.mends.mended);
  return accept;
}

// Vietnamese words that break the spelling rules, as composed or composed strictly (each mark
// only on the last letter).
IrregularForm find_irregular(WordView &w) {
  if (!w.changed || !w.autolang) return kIrregularNone;
  if (dict_has(kTableIrregular, w.reading_lower)) return kIrregularReading;
  v_syllable strict;
  compose_strict(w, strict);
  char lower[VUPA_TEXT_SIZE];
  v_render_lower(&strict, w.old_style, lower, sizeof lower);
  if (!dict_has(kTableIrregular, lower)) return kIrregularNone;
  v_render(&strict, w.old_style, w.mends.irregular_text, sizeof w.mends.irregular_text);
  return kIrregularStrict;
}

// The other of hook and tilde, when only it makes the valid reading a known word.
bool find_tone_swap(WordView &w) {
  if (!w.spell) return false;
  v_syllable s = w.s;
  if (!vupa_fix_hoi_nga(&s)) return false;
  v_render(&s, w.old_style, w.mends.mended, sizeof w.mends.mended);
  return true;
}

// Keys that are no English word but are seen as a word of their own in Vietnamese text, where
// their reading is never seen (anfa, gama; not ần, gâm): whatever the words around them, the
// typist means that word.
bool seen_as_typed(const WordView &w) {
  if (!w.autolang || w.english) return false;
  return dict_count(kTableOtherWords, w.keys_lower) > 0 &&
         dict_raw_count(kTableFrequencies, w.reading_lower) == 0;
}

bool spelling_repair(const WordView &w, Decision &out) {
  if (!w.mends.respelled) return false;
  copy_cut(out.text, sizeof out.text, w.mends.mended);
  out.mode = VUPA_LANG_VI;
  out.fixed = 1;
  return true;
}

// A frequent English word, or one after English, is not taken for an irregular word.
bool irregular_word(const WordView &w, Decision &out) {
  if (w.mends.irregular == kIrregularNone) return false;
  bool english_context = w.e->last_lang == VUPA_LANG_FOREIGN;
  bool frequent = w.english_count >= kFrequentEnglishFrom;
  if (w.english && (frequent || english_context)) return false;
  if (w.mends.irregular == kIrregularReading) {
    set_decision(out, w.reading, VUPA_LANG_VI, kReasonDefault);
    return true;
  }
  copy_cut(out.text, sizeof out.text, w.mends.irregular_text);
  out.mode = VUPA_LANG_VI;
  return true;
}

// Vowel groups among the keys: one in a syllable, more in a longer foreign word (keypress).
int vowel_groups(const char *keys) {
  int groups = 0;
  bool in_group = false;
  for (; *keys; ++keys) {
    bool vowel = std::strchr("aeiouy", *keys) != nullptr;
    groups += vowel && !in_group;
    in_group = vowel;
  }
  return groups;
}

// Whether the keys before the last one read as a Vietnamese syllable, whole or begun (đ): a tone
// or mark that the last key took off again was then a real reading that the user turned down.
bool syllable_before_last_key(const WordView &w) {
  if (vowel_groups(w.keys_lower) > 1) return false;
  v_syllable s;
  compose_finish(*w.before_last, s);
  return v_plausible(&s) != 0;
}

// A tone or mark taken off again by typing its key a second time as the last key (maxx, carr,
// coww, ddd) asks for the letters without it, as in every Telex and VNI typing. Keys that are
// an English word stay as typed (class, success), and so do capitalised names (Gauss, Ross)
// and keys whose letters before the repeated key were no Vietnamese syllable (mdiff, fabss):
// their doubled letter is spelling.
bool undone_by_repeat(const WordView &w, Decision &out) {
  if (!w.st.undo_adjacent || w.st.undo_later || w.count < 2) return false;
  char last = w.keys_lower[w.count - 1];
  bool doubled_last = last == w.keys_lower[w.count - 2] && is_command_key(w.e->method, last);
  if (!doubled_last || (w.autolang && w.english)) return false;
  if (w.autolang && (w.shape != kShapeLower || !syllable_before_last_key(w))) return false;
  set_decision(out, w.reading, VUPA_LANG_UNKNOWN, kReasonDefault);
  return true;
}

}  // namespace

void find_mends(WordView &w) {
  Mends &m = w.mends;
  m.respelled = !w.valid && find_respelling(w);
  m.irregular = w.valid ? kIrregularNone : find_irregular(w);
  m.tone_swapped = w.valid && w.changed && find_tone_swap(w);
  m.seen_as_typed = w.valid && w.changed && seen_as_typed(w);
}

void decide_invalid(const WordView &w, Decision &out, bool code_like) {
  if (!code_like && spelling_repair(w, out)) return;
  if (undone_by_repeat(w, out)) return;
  if (irregular_word(w, out)) return;
  bool doubled = w.st.mark_adjacent && !w.st.mark_later;
  if (w.changed && w.autolang && !w.english && doubled && v_plausible(&w.s))
    return set_decision(out, w.reading, VUPA_LANG_VI, kReasonUndecided);
  if (!w.autolang && w.changed)
    return set_decision(out, w.reading, VUPA_LANG_UNKNOWN, kReasonDefault);
  int mode = w.changed || w.english ? VUPA_LANG_FOREIGN : VUPA_LANG_UNKNOWN;
  set_decision(out, w.keys, mode, w.english ? kReasonForeign : kReasonUndecided);
}

}  // namespace zelvan
