// Correction tables at commit: a wrong word pair is replaced by its fixed pair (retyping the
// previous word when it changes), then a wrong single word by its fix. The fixes keep the case
// the user typed.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

namespace {

// Both words of a pair, in lower case and separated by one space.
void pair_key(const char *first, const char *second, char *out, size_t size) {
  copy_cut(out, size, lower_form_of(first));
  append_cut(out, size, " ");
  append_cut(out, size, lower_form_of(second));
}

bool pair_correction(vupa_engine &e, WordCommit &w, vupa_edit &edit) {
  Decision &d = w.decision;
  char key[2 * VUPA_TEXT_SIZE];
  pair_key(e.prev_word, d.text, key, sizeof key);
  const char *fix = dict_fix(key);
  const char *space = fix ? std::strchr(fix, ' ') : nullptr;
  if (!space) return false;
  char first[VUPA_TEXT_SIZE] = "", prev[VUPA_TEXT_SIZE], word[VUPA_TEXT_SIZE];
  append_cut_n(first, sizeof first, fix, static_cast<size_t>(space - fix));
  vupa_case_transfer(e.prev_word, first, prev, sizeof prev);
  vupa_case_transfer(d.text, space + 1, word, sizeof word);
  bool prev_changes = std::strcmp(prev, e.prev_word) != 0;
  if (prev_changes && e.prev_prev_word[0]) {
    pair_key(e.prev_prev_word, e.prev_word, key, sizeof key);
    if (dict_has(kTableKeepPairs, key)) return false;  // the earlier word makes the pair right
  }
  if (prev_changes) {
    edit.backspace = static_cast<int32_t>(utf8_count(e.prev_word)) + 1;
    append_cut(edit.commit, sizeof edit.commit, prev);
    append_cut(edit.commit, sizeof edit.commit, " ");
  }
  copy_cut(d.text, sizeof d.text, word);
  return true;
}

}  // namespace

void apply_corrections(vupa_engine &e, WordCommit &w, vupa_edit &edit) {
  Decision &d = w.decision;
  w.corrected = d.fixed;
  if (d.mode == VUPA_LANG_FOREIGN) return;
  if (e.space_before && e.prev_word[0] && pair_correction(e, w, edit)) {
    w.corrected = 1;
    return;
  }
  if (d.fixed) return;
  const char *fix = dict_fix(lower_form_of(d.text));
  if (!fix || !*fix || std::strchr(fix, ' ')) return;
  char word[VUPA_TEXT_SIZE];
  vupa_case_transfer(d.text, fix, word, sizeof word);
  copy_cut(d.text, sizeof d.text, word);
  w.corrected = 1;
}

}  // namespace zelvan
