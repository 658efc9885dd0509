// Learning from the user: the bookkeeping that notices a committed word being deleted and
// typed again, the rule that then commits the other reading and remembers the choice, and the
// personal usage count of committed words.
#include <cstring>

#include "analysis.h"
#include "pipeline.h"
#include "text.h"

namespace zelvan {

void learn_choice(const char *lower_keys, char value) {
  const char text[2] = {value, '\0'};
  dict_add(kTableLearned, lower_keys, text, 1);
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
// those keys is what they wanted, now and from then on. Keys that differ only in case were
// retyped to change the case (vieetj, then Vieetj at a sentence start), not the language.
bool apply_retype_rule(vupa_engine &e, WordCommit &w) {
  bool shorthand = e.retype_marker == kRetypeShorthand;
  if (std::strcmp(w.keys, e.retype_keys) != 0 || (!shorthand && !w.changed)) return false;
  char lower[VUPA_KEYS_SIZE];
  copy_lower_ascii(lower, sizeof lower, w.keys);
  Decision &d = w.decision;
  if (shorthand) {
    learn_choice(lower, kChoiceNoShorthand);  // the decided text stands, without the expansion
  } else if (e.retype_marker == kRetypeAsTyped) {
    take(d, w.reading, VUPA_LANG_VI, kReasonDefault);
    learn_choice(lower, kChoiceVietnamese);
  } else {
    take(d, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);
    learn_choice(lower, kChoiceAsTyped);
  }
  d.ambiguous = 0;
  return true;
}

void retype_forget(vupa_engine &e) {
  e.retype_state = kRetypeNone;
}

void retype_note_word_start(vupa_engine &e) {
  if (e.retype_state == kRetypeArmed) e.retype_state = kRetypeNone;
}

// Backspaces count towards deleting exactly the last commit and its terminator; one more than
// that deleted something else.
void retype_note_backspace(vupa_engine &e) {
  if (e.retype_state == kRetypeNone) return;
  ++e.retype_deleted;
  int d = e.retype_deleted, c = e.retype_chars;
  e.retype_state = d == c ? kRetypeDeleted : d < c ? kRetypeArmed : kRetypeNone;
}

bool retype_ready(const vupa_engine &e) {
  return e.retype_state == kRetypeDeleted;
}

void count_personal(vupa_engine &e) {
  bool learn = e.options & VUPA_OPT_LEARN;
  if (learn && e.personal_pending[0]) dict_add(kTablePersonal, e.personal_pending, nullptr, 1);
  e.personal_pending[0] = '\0';
}

void forget_personal(vupa_engine &e) {
  e.personal_pending[0] = '\0';
}

void replace_personal(vupa_engine &e, const char *text) {
  if (e.personal_pending[0]) lower_form(text, e.personal_pending, sizeof e.personal_pending);
}

void record_learning(vupa_engine &e, const WordCommit &w) {
  const Decision &d = w.decision;
  count_personal(e);
  if (d.mode == VUPA_LANG_VI || d.mode == VUPA_LANG_FOREIGN)
    copy_cut(e.personal_pending, sizeof e.personal_pending, lower_form_of(d.text));
  bool as_typed = std::strcmp(d.text, w.keys) == 0;
  e.retype_marker = w.expanded ? kRetypeShorthand : as_typed ? kRetypeAsTyped : kRetypeVietnamese;
  e.retype_state = (w.changed || w.expanded) ? kRetypeArmed : kRetypeNone;
  e.retype_deleted = 0;
  e.retype_chars = static_cast<int32_t>(utf8_count(d.text) + utf8_count(w.term));
  copy_cut(e.retype_keys, sizeof e.retype_keys, w.keys);
}

}  // namespace zelvan
