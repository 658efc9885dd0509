// Learning from the user: the bookkeeping that notices a committed word being deleted and
// typed again, the rule that then commits the other reading and remembers the choice, and the
// personal usage count of committed words.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

void learn_choice(const char *lower_keys, char value) {
  const char text[2] = {value, '\0'};
  dict_add('o', lower_keys, text, 1);
}

namespace {

// The other reading of the keys replaces the decided word; it is no spelling repair.
void take(Decision &d, const char *text, int mode, int reason) {
  copy_cut(d.text, sizeof d.text, text);
  d.mode = mode;
  d.reason = reason;
  d.fixed = 0;
}

}  // namespace

// The user deleted exactly the last commit and typed the same keys again: the other reading of
// those keys is what they wanted, now and from then on.
bool apply_retype_rule(vupa_engine &e, WordCommit &w) {
  bool shorthand = e.retype_marker == 's';
  if (!same_ignoring_ascii_case(w.keys, e.retype_keys) || (!shorthand && !w.changed)) return false;
  char lower[VUPA_KEYS_SIZE];
  copy_lower_ascii(lower, sizeof lower, w.keys);
  Decision &d = w.decision;
  if (shorthand) {
    learn_choice(lower, 'n');  // the decided text stands, without the expansion
  } else if (e.retype_marker == 'e') {
    take(d, w.reading, VUPA_LANG_VI, kReasonDefault);
    learn_choice(lower, 'v');
  } else {
    take(d, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);
    learn_choice(lower, 'e');
  }
  d.ambiguous = 0;
  return true;
}

void count_personal(vupa_engine &e) {
  if (e.personal_pending[0]) dict_add('p', e.personal_pending, nullptr, 1);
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
