// The Tab suggestion: the other reading of a word common in both languages, offered right after
// the word was committed with a space, and withdrawn by the next key.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

void withdraw_suggestion(vupa_engine &e) {
  e.suggestion[0] = '\0';
}

void record_suggestion(vupa_engine &e, const WordCommit &w) {
  withdraw_suggestion(e);
  const Decision &d = w.decision;
  bool plain = !w.expanded && !w.relearned && !w.corrected && !d.fixed;
  if (!d.ambiguous || !w.changed || !plain || std::strcmp(w.term, " ") != 0) return;
  // A word capitalised at a sentence start still counts as its keys.
  bool as_typed = same_ignoring_ascii_case(d.text, w.keys);
  vupa_case_transfer(d.text, as_typed ? w.reading : w.keys, e.suggestion, sizeof e.suggestion);
  if (!std::strcmp(e.suggestion, d.text)) e.suggestion[0] = '\0';
  copy_lower_ascii(e.suggestion_keys, sizeof e.suggestion_keys, w.keys);
  e.suggestion_lang = as_typed ? kChoiceVietnamese : kChoiceAsTyped;
  e.suggestion_backspace = static_cast<int32_t>(utf8_count(d.text) + 1);
  copy_cut(e.suggestion_tail, sizeof e.suggestion_tail, w.term);
}

}  // namespace zelvan

using namespace zelvan;

namespace {

bool offered(const vupa_engine *e) {
  return e && (e->options & VUPA_OPT_SUGGEST) && e->suggestion[0] && e->key_count <= 0;
}

// The accepted word becomes the last committed word, in place of the one it replaced.
void remember_accepted(vupa_engine &e, const vupa_edit &edit) {
  bool vi = e.suggestion_lang == kChoiceVietnamese;
  if ((e.options & VUPA_OPT_LEARN)) {
    learn_choice(e.suggestion_keys, e.suggestion_lang);
    replace_personal(e, e.suggestion);
  }
  note_accepted(e, edit, e.suggestion, vi && !std::strcmp(e.suggestion_tail, " "));
  drop_pending(e);
  retype_forget(e);
  forget_reopen(e);
  withdraw_suggestion(e);
}

}  // namespace

extern "C" int vupa_suggestion(const vupa_engine *e, char *buffer, size_t size) {
  if (!offered(e)) return 0;
  if (buffer && size > 0) copy_cut(buffer, size, e->suggestion);
  return 1;
}

extern "C" int vupa_accept_suggestion(vupa_engine *e, vupa_edit *edit) {
  if (!edit) return 0;
  *edit = vupa_edit{};
  if (!offered(e)) return 0;
  edit->backspace = e->suggestion_backspace;
  copy_cut(edit->commit, sizeof edit->commit, e->suggestion);
  append_cut(edit->commit, sizeof edit->commit, e->suggestion_tail);
  edit->mode = e->suggestion_lang == kChoiceVietnamese ? VUPA_LANG_VI : VUPA_LANG_FOREIGN;
  edit->corrected = 1;
  remember_accepted(*e, *edit);
  return 1;
}
