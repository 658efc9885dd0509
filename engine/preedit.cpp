// The composing text of the word being typed.
#include <cstring>

#include "analysis.h"
#include "pipeline.h"
#include "text.h"

namespace zelvan {

namespace {

// Copies at most size - 1 keys and always ends with NUL; with size 8 and 10 keys, 7 are copied.
void raw_keys(const vupa_engine &e, char *out, size_t size) {
  size_t n =
      static_cast<size_t>(e.key_count) < size - 1 ? static_cast<size_t>(e.key_count) : size - 1;
  std::memcpy(out, e.keys, n);
  out[n] = '\0';
}

}  // namespace

// The preedit is a decided word's text under VUPA_OPT_AUTOLANG, otherwise the composed reading, or
// the raw keys when no syllable can hold them or an autolang reading is implausible; it is then
// capitalised at a sentence start.
void vupa_render_preedit(vupa_engine &e, vupa_edit &edit) {
  edit.preedit[0] = '\0';
  if (e.key_count <= 0) return;
  int shape = VUPA_LANG_VI;
  bool decided = false;
  if (e.options & VUPA_OPT_AUTOLANG) {
    const Decision &d = decide_language(e, 0);
    decided = d.reason != kReasonUndecided;
    if (decided) {
      copy_cut(edit.preedit, sizeof edit.preedit, d.text);
      shape = d.mode;
    }
  }
  // More keys than a syllable's letters cannot compose, so they show as typed.
  if (!decided && e.key_count > V_MAX_LETTERS) {
    raw_keys(e, edit.preedit, sizeof edit.preedit);
  } else if (!decided) {
    const WordView &view = view_of(e);
    copy_cut(edit.preedit, sizeof edit.preedit, view.reading);
    if ((e.options & VUPA_OPT_AUTOLANG) && !v_plausible(&view.s))
      raw_keys(e, edit.preedit, sizeof edit.preedit);
  }
  bool starts_sentence = (e.options & VUPA_OPT_PUNCT) && e.capitalize_next;
  // An undecided word keeps shape VUPA_LANG_VI and is capitalised; keys holding a capital stay as
  // typed.
  if (starts_sentence && (shape == VUPA_LANG_VI || shape == VUPA_LANG_FOREIGN) &&
      !has_ascii_upper(e.keys, static_cast<size_t>(e.key_count)))
    capitalize(edit.preedit, sizeof edit.preedit);
}

}  // namespace zelvan
