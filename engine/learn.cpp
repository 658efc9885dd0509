// Learning from the user: the bookkeeping that notices a committed word being deleted and
// typed again, and the personal usage count of committed words.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

// Relearning needs the learned-choice table, which the engine does not hold: the retyped word
// is committed normally.
bool apply_retype_rule(vupa_engine &, WordCommit &) {
  return false;
}

// Usage counts need the personal table, which the engine does not hold: the word is dropped.
void count_personal(vupa_engine &e) {
  e.personal_pending[0] = '\0';
}

void record_learning(vupa_engine &e, const WordCommit &w) {
  const Decision &d = w.decision;
  count_personal(e);
  if (d.mode == VUPA_LANG_VI || d.mode == VUPA_LANG_FOREIGN)
    lower_form(d.text, e.personal_pending, sizeof e.personal_pending);
  e.retype_marker = w.expanded ? 's' : std::strcmp(d.text, w.keys) != 0 ? 'v' : 'e';
  e.retype_state = (w.changed || w.expanded) ? 1 : 0;
  e.retype_deleted = 0;
  e.retype_chars = static_cast<int32_t>(utf8_count(d.text) + utf8_count(w.term));
  copy_cut(e.retype_keys, sizeof e.retype_keys, w.keys);
}

}  // namespace zelvan
