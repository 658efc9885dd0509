// The commit of the word in progress together with its terminator, in a fixed order of steps:
// decision, relearning, corrections, shorthand, capitalisation, second decision, output, and
// the bookkeeping of context for the words that follow.
#include <cstring>

#include "analysis.h"
#include "pipeline.h"
#include "text.h"

namespace zelvan {

namespace {

bool is_sentence_end(const char *t) {
  return t[0] && !t[1] && std::strchr(".!?", t[0]);
}
bool is_punct(const char *t) {
  return t[0] && !t[1] && std::strchr("!,.:;?", t[0]);
}
bool is_space(const char *t) {
  return t[0] == ' ' && !t[1];
}

// The second character of an emoticon after : or ; (:) :( :D :P :v ;)). An emoticon keeps the
// space before it, which the punctuation rule took away when its first character came.
bool completes_emoticon(uint32_t first, const char *second) {
  if (!second[0] || second[1]) return false;
  return first == ':' ? std::strchr(")(DPpv", second[0]) != nullptr
                      : first == ';' && second[0] == ')';
}

// Puts the space back before the punctuation that took its place, when text completes an
// emoticon with it.
void restore_emoticon_space(vupa_engine &e, vupa_edit &edit, const char *text) {
  uint32_t first = e.punct_for_space;
  e.punct_for_space = 0;
  if (!first || edit.backspace || edit.commit[0] || !completes_emoticon(first, text)) return;
  edit.backspace = 1;
  char restored[3] = {' ', static_cast<char>(first), '\0'};
  copy_cut(edit.commit, sizeof edit.commit, restored);
}

// Only a terminator is committed: punctuation right after a Vietnamese word takes the place of
// the space that followed it, and a space after a sentence end capitalises the next word.
void commit_terminator(vupa_engine &e, vupa_edit &edit, const char *t) {
  drop_pending(e);
  forget_reopen(e);
  bool punct = e.options & VUPA_OPT_PUNCT;
  restore_emoticon_space(e, edit, t);
  if (punct && is_punct(t) && e.auto_space) {
    edit.backspace = 1;
    retype_forget(e);
    e.sentence_end = is_sentence_end(t);
    e.capitalize_next = 0;
    e.punct_for_space = static_cast<unsigned char>(t[0]);
  } else if (punct && is_space(t)) {
    if (e.sentence_end) e.capitalize_next = 1;
    e.sentence_end = 0;
  } else {
    e.sentence_end = e.capitalize_next = 0;
  }
  e.auto_space = 0;
  append_cut(edit.commit, sizeof edit.commit, t);
  e.space_before = 0;
  if (edit.commit[0]) e.last_char = last_cp(edit.commit);
}

void begin(vupa_engine &e, const char *term, WordCommit &w) {
  w = WordCommit{};
  w.key_count = e.key_count > VUPA_MAX_KEYS ? VUPA_MAX_KEYS : e.key_count;
  std::memcpy(w.keys, e.keys, static_cast<size_t>(w.key_count));
  w.keys[w.key_count] = '\0';
  w.term = term;
  const char *p = term;
  w.decision = decide_language(e, *term ? utf8_get(&p) : 0);
  const WordView &view = view_of(e);  // what the decision read
  w.prior = view.prior;
  w.doubled = view.st.mark_adjacent != 0;
  copy_cut(w.reading, sizeof w.reading, view.reading);
  w.changed = w.key_count <= V_MAX_LETTERS && view.changed;
}

void capitalize_sentence_start(vupa_engine &e, WordCommit &w) {
  if ((e.options & VUPA_OPT_PUNCT) && e.capitalize_next) {
    Decision &d = w.decision;
    bool known = false;
    if (d.mode == VUPA_LANG_UNKNOWN) {
      char lower[VUPA_TEXT_SIZE];
      lower_form(d.text, lower, sizeof lower);
      known = known_vietnamese_word(lower);
    }
    bool lettered = d.mode == VUPA_LANG_VI || d.mode == VUPA_LANG_FOREIGN;
    if ((lettered && !has_ascii_upper(d.text, std::strlen(d.text))) || known) {
      capitalize(d.text, sizeof d.text);
      w.capitalized = true;
    }
  }
  e.capitalize_next = 0;
}

// Whether the committed word lets following punctuation replace its space.
bool counts_as_vietnamese(const vupa_engine &e, const Decision &d) {
  if (utf8_count(d.text) < 2) return false;
  if (d.mode == VUPA_LANG_VI) return true;
  if (d.mode != VUPA_LANG_UNKNOWN || e.last_lang != VUPA_LANG_VI) return false;
  char lower[VUPA_TEXT_SIZE];
  lower_form(d.text, lower, sizeof lower);
  return known_vietnamese_word(lower);
}

void remember_context(vupa_engine &e, const WordCommit &w, const vupa_edit &edit) {
  const Decision &d = w.decision;
  e.lang_before2 = e.lang_before;
  e.lang_before = e.last_lang;
  e.last_lang = d.reason == kReasonBothTables ? VUPA_LANG_UNKNOWN : d.mode;
  if (e.space_before) {
    std::memcpy(e.prev_prev_word, e.prev_word, sizeof e.prev_word);
  } else {
    e.prev_prev_word[0] = '\0';
  }
  copy_cut(e.prev_word, sizeof e.prev_word, d.text);
  e.space_before = is_space(w.term);
  e.last_all_caps = is_all_caps(d.text);
  bool composed_caps = d.mode == VUPA_LANG_VI && std::strcmp(d.text, w.keys) != 0;
  if (!e.last_all_caps) {
    e.caps_run = 0;
  } else if (composed_caps || (edit.backspace != 0 && e.last_lang == VUPA_LANG_VI)) {
    ++e.caps_run;
  }
}

void commit_in_progress(vupa_engine &e, vupa_edit &edit, const char *t) {
  WordCommit w;
  begin(e, t, w);
  bool relearn = (e.options & VUPA_OPT_LEARN) && retype_ready(e);
  w.relearned = relearn && apply_retype_rule(e, w);
  drop_keys(e);
  if (!w.relearned && (e.options & VUPA_OPT_SPELL)) apply_corrections(e, w, edit);
  if (!w.relearned && (e.options & VUPA_OPT_SHORTHAND)) expand_shorthand(e, w);
  capitalize_sentence_start(e, w);
  if (e.options & VUPA_OPT_AUTOLANG) second_decision(e, w, edit);
  restore_emoticon_space(e, edit, w.keys);
  append_cut(edit.commit, sizeof edit.commit, w.decision.text);
  append_cut(edit.commit, sizeof edit.commit, t);
  edit.mode = w.decision.mode;
  edit.corrected = w.corrected || w.relearned || w.expanded;
  bool vi = counts_as_vietnamese(e, w.decision);
  e.auto_space = vi && is_space(t);
  e.sentence_end = vi && is_sentence_end(t);
  withdraw_suggestion(e);
  if (e.options & VUPA_OPT_SUGGEST) record_suggestion(e, w);
  remember_context(e, w, edit);
  if (edit.commit[0]) e.last_char = last_cp(edit.commit);
  if (e.options & VUPA_OPT_LEARN) record_learning(e, w);
  note_reopenable(e, w);
}

}  // namespace

void forget_context(vupa_engine &e) {
  e.last_char = 0;
  e.space_before = 0;
  e.prev_word[0] = e.prev_prev_word[0] = '\0';
  e.auto_space = e.sentence_end = e.capitalize_next = 0;
  e.punct_for_space = 0;
}

void note_deletion(vupa_engine &e) {
  drop_pending(e);
  e.auto_space = e.sentence_end = e.capitalize_next = e.space_before = 0;
  e.punct_for_space = 0;
}

void note_word_start(vupa_engine &e) {
  e.char_before_word = e.last_char;
}

void note_char_before_caret(vupa_engine &e, uint32_t cp) {
  e.last_char = cp;
}

void note_last_language(vupa_engine &e, int lang) {
  e.last_lang = lang;
}

void note_accepted(vupa_engine &e, const vupa_edit &edit, const char *word, bool auto_space) {
  e.last_lang = edit.mode;
  copy_cut(e.prev_word, sizeof e.prev_word, word);
  e.auto_space = auto_space;
  e.sentence_end = 0;
  e.last_char = last_cp(edit.commit);
}

void note_word_reopened(vupa_engine &e, uint32_t char_before, bool capitalized) {
  e.char_before_word = char_before;
  e.last_lang = e.lang_before;
  e.lang_before = e.lang_before2;
  e.capitalize_next = capitalized;
}

void vupa_commit_word(vupa_engine &e, vupa_edit &edit, const char *term) {
  if (e.key_count <= 0) return commit_terminator(e, edit, term);
  commit_in_progress(e, edit, term);
}

}  // namespace zelvan
