// Second decision on a word common in both languages: it waits for the next known word (over up
// to two unknown words typed after it), is scored again with the language of that word, and is
// replaced in the committed text when the answer changes.
#include <cstring>

#include "decide.h"
#include "text.h"

namespace zelvan {

namespace {

// Unknown words that may follow the pending word before the second decision gives up.
constexpr int kMaxWordsAfter = 2;

bool is_space(const char *t) {
  return t[0] == ' ' && !t[1];
}

void lower_reading(const char *reading, int old_style, char *out, size_t size) {
  v_syllable s;
  out[0] = '\0';
  if (v_parse(reading, &s)) v_render_lower(&s, old_style, out, size);
}

// The Vietnamese reading of the pending word usually goes with the Vietnamese word after it, or
// with the one before it when nothing was typed in between (thí dụ, thú vị).
bool usual_neighbours(const vupa_engine &e, const WordCommit &w, int mode) {
  if (mode == VUPA_LANG_VI && e.pending_after_words == 0 &&
      usual_pair(e.pending_vi, w.decision.text))
    return true;
  return e.pending_after_words == 0 && e.lang_before == VUPA_LANG_VI && e.prev_prev_word[0] &&
         usual_pair(e.prev_prev_word, e.pending_vi);
}

// The keys of the pending word usually go with the English word after it, or with the one
// before it when nothing was typed in between (max size, the max), in English text.
bool usual_english_neighbours(const vupa_engine &e, const WordCommit &w, int mode) {
  if (e.pending_after_words != 0) return false;
  if (mode == VUPA_LANG_FOREIGN && usual_english_pair(e.pending_keys_lower, w.decision.text))
    return true;
  return e.prev_prev_word[0] && usual_english_pair(e.prev_prev_word, e.pending_keys_lower);
}

// Scores the pending word again, with a prior halfway between its own and the next word's.
void decide_again(vupa_engine &e, WordCommit &w, vupa_edit &edit, int mode) {
  double next = mode == VUPA_LANG_FOREIGN ? kPriorAfterForeign : kPriorAfterVietnamese;
  double prior = (e.pending_prior + next) / 2;
  bool english_pair = usual_english_neighbours(e, w, mode);
  bool foreign = !usual_neighbours(e, w, mode) &&
                 (english_pair || vupa_english_wins(&e, e.pending_keys_lower, e.pending_vi_lower,
                                                    e.pending_vi_other, e.pending_adjacent, prior));
  if (foreign == (e.pending_lang == kChoiceAsTyped)) return;
  char text[VUPA_TEXT_SIZE];
  copy_cut(text, sizeof text, foreign ? e.pending_keys : e.pending_vi);
  if (e.pending_capitalized) capitalize(text, sizeof text);
  edit.backspace =
      static_cast<int32_t>(utf8_count(e.pending_output) + utf8_count(e.pending_after) + 1);
  copy_cut(edit.commit, sizeof edit.commit, text);
  append_cut(edit.commit, sizeof edit.commit, " ");
  append_cut(edit.commit, sizeof edit.commit, e.pending_after);
  note_last_language(e, foreign ? VUPA_LANG_FOREIGN : VUPA_LANG_VI);
  replace_personal(e, text);
  w.corrected = 1;
}

// Characters that glue the parts of one name together (max-depth, MÃ_SỐ, Last.fm).
bool is_join(const char *t) {
  return t[0] && !t[1] && std::strchr("_-.", t[0]);
}

// A word glued to the next one whose keys also read as a Vietnamese word: the part after the
// join tells its language. pending_after then holds the join itself.
bool waits_for_joined_part(const WordCommit &w) {
  return is_join(w.term) && w.changed && !w.expanded && !w.relearned && !w.corrected;
}

// The part typed right after the join of the pending word.
bool joined_part_follows(const vupa_engine &e, const vupa_edit &edit, const WordCommit &w) {
  return e.pending && !e.space_before && e.pending_after_words == 0 && e.pending_after[0] &&
         e.char_before_word == static_cast<unsigned char>(e.pending_after[0]) &&
         edit.backspace == 0 && !w.expanded;
}

// A part of a name left as typed only for being glued to the part before, whose keys are no
// English word and whose reading is a common Vietnamese word.
bool common_reading_left_in_code(const WordCommit &w) {
  if (w.decision.reason != kReasonAsTyped || !w.changed) return false;
  char lower[VUPA_TEXT_SIZE];
  lower_form(w.reading, lower, sizeof lower);
  char keys[VUPA_KEYS_SIZE];
  copy_lower_ascii(keys, sizeof keys, w.keys);
  return !dict_has(kTableEnglish, keys) && dict_count(kTableSyllables, lower) > kCommonAbove;
}

// Parts of one name are in one language: a Vietnamese part composed after the join makes the
// part before it Vietnamese when its reading is a common word (MAX_SỐ → MÃ_SỐ, Max_khách →
// Mã_khách), and a foreign part makes the part before it the English word its keys spell
// (--mã-depth → --max-depth, Lát.fm → Last.fm).
void decide_joined(vupa_engine &e, WordCommit &w, vupa_edit &edit) {
  Decision &d = w.decision;
  bool as_typed = e.pending_lang == kChoiceAsTyped;
  bool composed = d.mode == VUPA_LANG_VI && w.changed && d.reason != kReasonBothTables;
  // Đ alone is no word but the abbreviation of many (Đ.SỐ, Đ.THOẠI); DD.MM stays as typed, since
  // MM does not compose.
  bool common = dict_count(kTableSyllables, e.pending_vi_lower) > kCommonAbove ||
                std::strcmp(e.pending_vi_lower, "đ") == 0;
  // Both parts left as typed for being glued, both common Vietnamese words, the second no
  // English word: a Vietnamese name (chú_thích, Max_khách), whose parts both compose.
  if (as_typed && common && !composed && common_reading_left_in_code(w)) {
    set_decision(d, w.reading, VUPA_LANG_VI, kReasonDefault);
    composed = true;
  }
  bool vietnamese = as_typed && composed && common;
  // A mark from a doubled key (tên.img) was typed on purpose: such a word turns English only
  // when its keys win as the word after an English word would (too-short).
  bool foreign =
      !as_typed && d.mode == VUPA_LANG_FOREIGN &&
      dict_count(kTableEnglish, e.pending_keys_lower) > 0 &&
      (!e.pending_adjacent || vupa_english_wins(&e, e.pending_keys_lower, e.pending_vi_lower,
                                                e.pending_vi_other, 1, kPriorAfterForeign));
  if (!vietnamese && !foreign) return;
  char text[VUPA_TEXT_SIZE];
  copy_cut(text, sizeof text, foreign ? e.pending_keys : e.pending_vi);
  if (e.pending_capitalized) capitalize(text, sizeof text);
  edit.backspace = static_cast<int32_t>(utf8_count(e.pending_output) + utf8_count(e.pending_after));
  copy_cut(edit.commit, sizeof edit.commit, text);
  append_cut(edit.commit, sizeof edit.commit, e.pending_after);
  note_last_language(e, foreign ? VUPA_LANG_FOREIGN : VUPA_LANG_VI);
  replace_personal(e, text);
  w.corrected = 1;
}

void record_pending(vupa_engine &e, const WordCommit &w) {
  const Decision &d = w.decision;
  bool old_style = e.options & VUPA_OPT_OLDTONE;
  copy_cut(e.pending_keys, sizeof e.pending_keys, w.keys);
  lower_form(w.keys, e.pending_keys_lower, sizeof e.pending_keys_lower);
  copy_cut(e.pending_vi, sizeof e.pending_vi, w.reading);
  lower_reading(w.reading, 0, e.pending_vi_lower, sizeof e.pending_vi_lower);
  lower_reading(w.reading, !old_style, e.pending_vi_other, sizeof e.pending_vi_other);
  e.pending_prior = w.prior;
  e.pending_adjacent = w.doubled;
  // A word capitalised at a sentence start still went out as typed.
  e.pending_lang = same_ignoring_ascii_case(d.text, w.keys) ? kChoiceAsTyped : kChoiceVietnamese;
  copy_cut(e.pending_output, sizeof e.pending_output, d.text);
  e.pending_after[0] = '\0';
  e.pending_after_words = 0;
  e.pending_caps = is_all_caps(w.keys) && std::strcmp(d.text, w.keys) == 0;
  e.pending_capitalized = w.capitalized;
  e.pending = 1;
}

}  // namespace

bool pending_capitals_read_vietnamese(const vupa_engine &e) {
  if (!e.pending || !e.pending_caps || !e.space_before || e.pending_after_words) return false;
  return !vupa_english_wins(&e, e.pending_keys_lower, e.pending_vi_lower, e.pending_vi_other,
                            e.pending_adjacent, kPriorAfterVietnamese);
}

void drop_pending(vupa_engine &e) {
  e.pending = 0;
}

void second_decision(vupa_engine &e, WordCommit &w, vupa_edit &edit) {
  const Decision &d = w.decision;
  int mode = d.reason == kReasonBothTables ? VUPA_LANG_UNKNOWN : d.mode;
  bool waiting = e.pending && e.space_before && edit.backspace == 0 && !w.expanded;
  // A word of both tables that usually follows the keys in English text is English there
  // (Sorts the ...).
  if (waiting && mode == VUPA_LANG_UNKNOWN && e.pending_after_words == 0 &&
      usual_english_pair(e.pending_keys_lower, d.text))
    mode = VUPA_LANG_FOREIGN;
  if (waiting && mode == VUPA_LANG_UNKNOWN && e.pending_after_words < kMaxWordsAfter &&
      is_space(w.term)) {
    append_cut(e.pending_after, sizeof e.pending_after, d.text);
    append_cut(e.pending_after, sizeof e.pending_after, w.term);
    ++e.pending_after_words;
    return;
  }
  bool caps_ok = !e.pending_caps || (mode == VUPA_LANG_VI && is_all_caps(d.text));
  if (waiting && mode != VUPA_LANG_UNKNOWN && caps_ok) decide_again(e, w, edit, mode);
  if (joined_part_follows(e, edit, w)) decide_joined(e, w, edit);
  drop_pending(e);
  if (waits_for_joined_part(w)) {
    record_pending(e, w);
    copy_cut(e.pending_after, sizeof e.pending_after, w.term);
  } else if (d.ambiguous && !w.expanded) {
    record_pending(e, w);
  }
}

}  // namespace zelvan

extern "C" int vupa_lookahead_chars(const vupa_engine *e) {
  if (!e || !e->pending) return 0;
  if (!e->space_before) {  // a word glued to the one being typed
    bool joined = e->pending_after_words == 0 && e->pending_after[0];
    return joined ? static_cast<int>(utf8_count(e->pending_output) + 1) : 0;
  }
  return static_cast<int>(utf8_count(e->pending_output) + utf8_count(e->pending_after) + 1);
}
