// Sentence fixing of finished text (voice and translation results): tone placement in the
// configured style, hook/tilde confusion and the correction tables, word by word. The text is
// split into runs of letters and runs of other characters; everything that is not fixed,
// however long, is copied through byte for byte.
#include <cstring>

#include "text.h"

using namespace zelvan;

namespace {

constexpr size_t kMaxRunBytes = 95;  // longer letter runs are no words: copied unchanged

struct Run {
  const char *at = nullptr;  // the run in the input
  size_t len = 0;
  bool word = false;          // a letter run short enough to be fixed
  char text[VUPA_TEXT_SIZE];  // a word as fixed so far
};

struct Output {
  char *out;
  size_t size;
  size_t len = 0;
  bool full = false;  // something did not fit: nothing after it is written either

  void add(const char *text, size_t n) {
    if (full) return;
    out[len] = '\0';
    append_cut_n(out + len, size - len, text, n);  // from the end: no rescan of the output
    size_t added = std::strlen(out + len);
    full = added < n;
    len += added;
  }
  void add(const Run &r) { r.word ? add(r.text, std::strlen(r.text)) : add(r.at, r.len); }
};

bool is_letter(uint32_t cp) {
  if (cp < 0x80) return (cp | 32) >= 'a' && (cp | 32) <= 'z';
  char one[8] = {};
  v_syllable s;
  return utf8_put(cp, one, sizeof one) > 0 && v_parse(one, &s) && s.count == 1;
}

// The run that starts at p: letters or other characters, up to the next change of kind.
Run next_run(const char *p) {
  Run r;
  r.at = p;
  const char *q = p;
  bool letters = is_letter(utf8_get(&q));
  const char *end = q;
  while (*end) {
    q = end;
    if (is_letter(utf8_get(&q)) != letters) break;
    end = q;
  }
  r.len = static_cast<size_t>(end - p);
  r.word = letters && r.len <= kMaxRunBytes;
  r.text[0] = '\0';
  if (r.word) append_cut_n(r.text, sizeof r.text, p, r.len);
  return r;
}

bool replace(Run &r, const char *text) {
  if (!std::strcmp(r.text, text)) return false;
  copy_cut(r.text, sizeof r.text, text);
  return true;
}

// Tone style and, with spelling on, the hook/tilde swap to a known word.
bool fix_tone(Run &r, uint32_t options) {
  v_syllable s;
  if (!v_parse(r.text, &s) || !v_valid(&s)) return false;
  if (options & VUPA_OPT_SPELL) vupa_fix_hoi_nga(&s);
  char rendered[VUPA_TEXT_SIZE];
  v_render(&s, (options & VUPA_OPT_OLDTONE) != 0, rendered, sizeof rendered);
  return replace(r, rendered);
}

// The correction tables: the pair of the word two runs back, a single space and this word, or
// else this word alone. A pair fix may change the earlier word as well.
bool fix_from_table(Run *before, Run &r) {
  char lower[VUPA_TEXT_SIZE], key[2 * VUPA_TEXT_SIZE] = {}, first[VUPA_TEXT_SIZE] = {};
  lower_form(r.text, lower, sizeof lower);
  const char *fix = nullptr, *space = nullptr;
  if (before) {
    lower_form(before->text, key, sizeof key);
    append_cut(key, sizeof key, " ");
    append_cut(key, sizeof key, lower);
    fix = dict_fix(key);
    space = fix ? std::strchr(fix, ' ') : nullptr;
  }
  bool changed = false;
  if (space) {
    append_cut_n(first, sizeof first, fix, static_cast<size_t>(space - fix));
    char shaped[VUPA_TEXT_SIZE];
    vupa_case_transfer(before->text, first, shaped, sizeof shaped);
    changed = replace(*before, shaped);
    fix = space + 1;
  } else {
    fix = dict_fix(lower);
    if (!fix || std::strchr(fix, ' ')) return false;
  }
  char shaped[VUPA_TEXT_SIZE];
  vupa_case_transfer(r.text, fix, shaped, sizeof shaped);
  return replace(r, shaped) || changed;
}

bool is_single_space(const Run &r) {
  return !r.word && r.len == 1 && r.at[0] == ' ';
}

}  // namespace

extern "C" int vupa_fix_text(const vupa_engine *e, const char *input, char *out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = '\0';
  if (!input) return 0;
  uint32_t options = e ? e->options : 0;
  Output o{out, size};
  Run window[3];  // the two runs before the current one may still change
  int held = 0, fixes = 0;
  for (const char *p = input; *p;) {
    if (held == 3) {
      o.add(window[0]);
      window[0] = window[1];
      window[1] = window[2];
      held = 2;
    }
    Run &r = window[held++] = next_run(p);
    p += r.len;
    if (!r.word || !e) continue;
    fixes += fix_tone(r, options);
    bool pair = held == 3 && window[0].word && is_single_space(window[1]);
    if (options & VUPA_OPT_SPELL) fixes += fix_from_table(pair ? &window[0] : nullptr, r);
  }
  for (int i = 0; i < held; ++i) o.add(window[i]);
  return fixes;
}
