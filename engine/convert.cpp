// Whole-text conversion: a text fed through the engine as if typed, keeping only what would end
// up committed in the field.
#include <cstring>

#include "pipeline.h"
#include "text.h"

using namespace zelvan;

namespace {

constexpr uint32_t kBackspace = 8;

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Deletes count characters from the end of the output (never below empty), then appends the
// commit, cut to the buffer.
void apply(const vupa_edit &edit, char *out, size_t size, size_t &len) {
  for (int i = 0; i < edit.backspace && len > 0; ++i) {
    while (len > 0 && is_continuation(out[len - 1])) --len;
    if (len > 0) --len;
  }
  out[len] = '\0';
  append_cut(out + len, size - len, edit.commit);  // from the end: no rescan of the output
  len += std::strlen(out + len);
}

}  // namespace

extern "C" int vupa_type_char(vupa_engine *e, uint32_t cp, vupa_edit *edit) {
  if (!e || !edit) return 0;
  if (cp == VUPA_ACCEPT_SUGGESTION) {
    vupa_accept_suggestion(e, edit);
    return 1;
  }
  bool backspace = cp == kBackspace;
  int handled = backspace ? vupa_backspace(e, edit) : vupa_key(e, cp, edit);
  if (handled) return 1;
  if (backspace) {
    ++edit->backspace;
  } else {
    char c[8] = {};
    utf8_put(encodable(cp), c, sizeof c);
    append_cut(edit->commit, sizeof edit->commit, c);
  }
  return 0;
}

extern "C" size_t vupa_convert(vupa_engine *e, const char *input, char *out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = '\0';
  if (!e || !input) return 0;
  note_char_before_caret(*e, 0);  // the text starts the field
  size_t len = 0;
  vupa_edit edit;
  for (const char *p = input; *p;) {
    vupa_type_char(e, utf8_get(&p), &edit);
    apply(edit, out, size, len);
  }
  vupa_flush(e, &edit);
  apply(edit, out, size, len);
  return len;
}
