// Shorthand expansion at commit (ko → không, vn → Việt Nam), in the case the word was typed in.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

namespace {

// The entry for the keys, else for the word, else for its composed reading.
const char *find_entry(const WordCommit &w, char *lower_keys, size_t size) {
  copy_lower_ascii(lower_keys, size, w.keys);
  if (const char *v = dict_val(kTableShorthand, lower_keys)) return v;
  char lower[VUPA_TEXT_SIZE];
  lower_form(w.decision.text, lower, sizeof lower);
  if (const char *v = dict_val(kTableShorthand, lower)) return v;
  lower_form(w.reading, lower, sizeof lower);
  return dict_val(kTableShorthand, lower);
}

// Inside identifiers, numbers, paths and addresses an abbreviation is left alone.
bool in_code(const vupa_engine &e, const char *term) {
  uint32_t before = e.char_before_word;
  bool after = is_digit(before) || (before < 128 && before && std::strchr("_#$.=@\\/-", before));
  char first = term[0];
  return after || first == '_' || is_digit(static_cast<unsigned char>(first)) || first == '/' ||
         first == '-';
}

bool single_capital(const char *word) {
  v_syllable s;
  return v_parse(word, &s) && s.count == 1 && s.letters[0].upper;
}

// The expansion in the case the word was typed in.
void shape(const vupa_engine &e, const char *word, const char *expansion, char *out, size_t size) {
  if (has_ascii_upper(expansion, std::strlen(expansion)) && !is_all_caps(word))
    return copy_cut(out, size, expansion);  // a proper name keeps its own capitals
  v_syllable s;
  if (single_capital(word) && !e.last_all_caps) {  // K → Không, not KHÔNG
    if (!v_parse(expansion, &s)) return copy_cut(out, size, expansion);
    lower_form(expansion, out, size);
    return capitalize(out, size);
  }
  vupa_case_transfer(word, expansion, out, size);
}

}  // namespace

void expand_shorthand(vupa_engine &e, WordCommit &w) {
  char keys[VUPA_KEYS_SIZE];
  const char *value = find_entry(w, keys, sizeof keys);
  if (!value) return;
  const char *learned = dict_val(kTableLearned, keys);
  bool refused = learned && learned[0] == kChoiceNoShorthand && !learned[1];
  if ((e.options & VUPA_OPT_LEARN) && refused) return;
  const char *tab = std::strchr(value, '\t');
  char expansion[VUPA_TEXT_SIZE] = {};
  append_cut_n(expansion, sizeof expansion, value, tab ? tab - value : std::strlen(value));
  bool after_foreign_only = tab && std::strchr(tab + 1, 'B');
  if (in_code(e, w.term) || (after_foreign_only && e.last_lang == VUPA_LANG_FOREIGN)) return;
  Decision &d = w.decision;
  char shaped[VUPA_TEXT_SIZE];
  shape(e, d.text, expansion, shaped, sizeof shaped);
  copy_cut(d.text, sizeof d.text, shaped);
  d.mode = VUPA_LANG_VI;
  w.corrected = 1;
  w.expanded = true;
}

}  // namespace zelvan
