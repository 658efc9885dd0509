// Typing on into the last committed word: when the user deletes exactly the terminator that
// followed a word the engine committed and then types a key that marks or tones a letter, the
// key belongs to that word (vieet, space, backspace, j gives việt). The word's keys are kept from
// its commit until anything but those backspaces happens.
#include "pipeline.h"
#include "text.h"

namespace zelvan {

void note_reopenable(vupa_engine &e, const WordCommit &w) {
  e.reopen_word_chars = w.term[0] ? static_cast<int32_t>(utf8_count(w.decision.text)) : 0;
  e.reopen_term_chars = static_cast<int32_t>(utf8_count(w.term));
  e.reopen_deleted = 0;
  e.reopen_char_before = e.char_before_word;
  e.reopen_capitalized = w.capitalized;
  copy_cut(e.reopen_keys, sizeof e.reopen_keys, w.keys);
}

void forget_reopen(vupa_engine &e) {
  e.reopen_word_chars = 0;
}

void reopen_note_backspace(vupa_engine &e) {
  if (++e.reopen_deleted > e.reopen_term_chars) forget_reopen(e);
}

bool may_reopen(const vupa_engine &e, uint32_t cp) {
  bool terminator_gone = e.reopen_word_chars > 0 && e.reopen_deleted == e.reopen_term_chars;
  return terminator_gone && cp < 128 && is_command_key(e.method, static_cast<char>(cp));
}

const char *reopen_word(vupa_engine &e, vupa_edit &edit) {
  edit.backspace = e.reopen_word_chars;
  forget_reopen(e);
  drop_pending(e);
  retype_forget(e);
  forget_personal(e);
  note_word_reopened(e, e.reopen_char_before, e.reopen_capitalized);
  return e.reopen_keys;
}

}  // namespace zelvan
