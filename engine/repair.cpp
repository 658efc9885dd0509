// Keys whose reading breaks the spelling rules: repaired when a spelling rule makes a known
// word, taken from the list of irregular Vietnamese words (Đắk, Krông), kept when a doubled key
// made a plausible start of a syllable, and otherwise left as typed.
#include <cstring>

#include "decide.h"

namespace zelvan {

namespace {

// An English word this frequent is never taken for an irregular Vietnamese word.
constexpr uint32_t kFrequentEnglishFrom = 2000;

// The c/k, g/gh and ng/ngh rules (ngiax gives nghĩa), accepted when the table knows the
// repaired word, or, with no table loaded, unless the keys are an English word.
bool spelling_repair(const WordView &w, Decision &out) {
  if (!w.spell || w.shape != kShapeLower) return false;
  v_syllable fixed = w.s;
  if (!v_spell_rules(&fixed) || !v_valid(&fixed)) return false;
  char lower[VUPA_TEXT_SIZE];
  v_render_lower(&fixed, 0, lower, sizeof lower);
  bool foreign = w.english && w.autolang;
  bool accept =
      dict_loaded(kTableSyllables) ? dict_has(kTableSyllables, lower) && !foreign : !foreign;
  if (!accept) return false;
  v_render(&fixed, w.old_style, out.text, sizeof out.text);
  out.mode = VUPA_LANG_VI;
  out.fixed = 1;
  return true;
}

// Vietnamese words that break the spelling rules, as composed or composed strictly (each mark
// only on the last letter). A frequent English word, or one after English, is not looked up.
bool irregular_word(const WordView &w, Decision &out) {
  if (!w.changed || !w.autolang) return false;
  bool english_context = w.e->last_lang == VUPA_LANG_FOREIGN;
  bool frequent = dict_count(kTableEnglish, w.keys_lower) >= kFrequentEnglishFrom;
  if (w.english && (frequent || english_context)) return false;
  if (dict_has(kTableIrregular, w.reading_lower)) {
    set_decision(out, w.reading, VUPA_LANG_VI, kReasonDefault);
    return true;
  }
  v_syllable strict;
  vupa_compose(w.e, &strict, nullptr, 1);
  char lower[VUPA_TEXT_SIZE];
  v_render_lower(&strict, w.old_style, lower, sizeof lower);
  if (!dict_has(kTableIrregular, lower)) return false;
  v_render(&strict, w.old_style, out.text, sizeof out.text);
  out.mode = VUPA_LANG_VI;
  return true;
}

}  // namespace

void decide_invalid(const WordView &w, Decision &out, bool code_like) {
  if (!code_like && spelling_repair(w, out)) return;
  if (!w.autolang && w.st.undo_adjacent && !w.st.undo_later)
    return set_decision(out, w.reading, VUPA_LANG_UNKNOWN, kReasonDefault);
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
