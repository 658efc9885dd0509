// The per-word language decision: the Vietnamese reading of the keys, or the keys as typed.
// The engine holds no word tables, so no word is known as English or Vietnamese here: valid
// readings are used, and keys stay as typed only when their reading cannot be Vietnamese.
#include <cstring>

#include "pipeline.h"
#include "text.h"

namespace zelvan {

namespace {

bool is_digit(uint32_t c) {
  return c >= '0' && c <= '9';
}

// Case shape of the keys: 0 lower case, 1 all capitals, 2 a capital after a lower-case letter
// (iPhone), 3 leading capitals then lower case (Hanoi).
int key_shape(const char *keys, int n) {
  bool upper = false, lower = false, upper_after_lower = false;
  for (int i = 0; i < n; ++i) {
    char c = keys[i];
    if (c >= 'A' && c <= 'Z') {
      upper_after_lower = upper_after_lower || lower;
      upper = true;
    } else if (c >= 'a' && c <= 'z') {
      lower = true;
    }
  }
  if (!upper) return 0;
  if (!lower) return 1;
  return upper_after_lower ? 2 : 3;
}

// Keys typed inside code-like text (identifiers, numbers, mixed case) are left alone.
bool code_like(const vupa_engine &e, uint32_t following, int shape, int tone_count) {
  static constexpr char kCodeBefore[] = "_#$.=@\\";
  uint32_t before = e.char_before_word;
  bool like = (before && before < 128 && std::strchr(kCodeBefore, static_cast<int>(before))) ||
              is_digit(before) || following == '_' || is_digit(following) || shape == 2 ||
              tone_count > 2;
  bool dd = e.key_count == 2 && (e.keys[0] | 32) == 'd' && (e.keys[1] | 32) == 'd';
  return dd ? like && !is_digit(before) : like;
}

void set(Decision &out, const char *text, int mode, int reason) {
  copy_cut(out.text, sizeof out.text, text);
  out.mode = mode;
  out.reason = reason;
}

// A reading that breaks the spelling rules: repaired, kept when a doubled key made it, or
// left as typed.
void decide_invalid(const vupa_engine &e, const v_syllable &s, const vupa_compose_stats &st,
                    const char *keys, const char *reading, int shape, Decision &out) {
  bool autolang = e.options & VUPA_OPT_AUTOLANG, changed = std::strcmp(reading, keys) != 0;
  v_syllable repaired = s;
  if ((e.options & VUPA_OPT_SPELL) && shape == 0 && v_spell_rules(&repaired) &&
      v_valid(&repaired)) {
    v_render(&repaired, (e.options & VUPA_OPT_OLDTONE) != 0, out.text, sizeof out.text);
    out.mode = VUPA_LANG_VI;
    out.fixed = 1;
  } else if (!autolang && st.undo_adjacent && !st.undo_later) {
    set(out, reading, VUPA_LANG_UNKNOWN, kReasonDefault);
  } else if (changed && autolang && st.mark_adjacent && !st.mark_later && v_plausible(&s)) {
    set(out, reading, VUPA_LANG_VI, kReasonUndecided);
  } else if (!autolang && changed) {
    set(out, reading, VUPA_LANG_UNKNOWN, kReasonDefault);
  } else {
    set(out, keys, changed ? VUPA_LANG_FOREIGN : VUPA_LANG_UNKNOWN, kReasonUndecided);
  }
}

}  // namespace

bool known_vietnamese_word(const char *) {
  return false;
}

double english_prior(const vupa_engine &e) {
  if (e.last_lang == VUPA_LANG_FOREIGN) return 0.85;
  if (e.last_lang == VUPA_LANG_VI) return 0.1;
  return e.lang_before == VUPA_LANG_FOREIGN ? 0.55 : 0.25;
}

void decide_language(const vupa_engine &e, uint32_t following, bool, Decision &out) {
  out.text[0] = '\0';  // the rest of the text buffer is left as it is: this runs on every key
  out.mode = out.fixed = out.reason = out.ambiguous = 0;
  char keys[VUPA_KEYS_SIZE];
  int n = e.key_count < 0 ? 0 : e.key_count > VUPA_MAX_KEYS ? VUPA_MAX_KEYS : e.key_count;
  std::memcpy(keys, e.keys, static_cast<size_t>(n));
  keys[n] = '\0';
  if (n > V_MAX_LETTERS) return set(out, keys, VUPA_LANG_FOREIGN, kReasonAsTyped);
  v_syllable s;
  vupa_compose_stats st;
  vupa_compose(&e, &s, &st, 0);
  char reading[VUPA_TEXT_SIZE];
  v_render(&s, (e.options & VUPA_OPT_OLDTONE) != 0, reading, sizeof reading);
  bool changed = std::strcmp(reading, keys) != 0;
  int shape = key_shape(keys, n);
  if (changed && (e.options & VUPA_OPT_AUTOLANG)) {
    // Capitals are left alone unless a known word continues a run of Vietnamese capitals.
    if (shape == 1 || code_like(e, following, shape, st.tone_count))
      return set(out, keys, VUPA_LANG_UNKNOWN, kReasonAsTyped);
  }
  if (!v_valid(&s)) return decide_invalid(e, s, st, keys, reading, shape, out);
  if (!changed) return set(out, keys, VUPA_LANG_UNKNOWN, kReasonDefault);
  set(out, reading, VUPA_LANG_VI, kReasonDefault);
}

}  // namespace zelvan
