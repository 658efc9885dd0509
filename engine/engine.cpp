// The engine record and its key-level calls: each key either extends the word in progress and
// re-renders its composing text, or commits the word together with the key.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "analysis.h"
#include "pipeline.h"
#include "text.h"

using namespace zelvan;

namespace {

// The engine record and, after it in the same allocation, what the engine keeps between keys
// beyond the record's own fields.
struct EngineBlock {
  vupa_engine record;
  WordCache cache;
};
static_assert(std::is_standard_layout_v<EngineBlock>, "the record is at the start of its block");

bool is_letter(uint32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

// Empties the edit (its texts only up to their terminators: this runs on every key).
void clear(vupa_engine &e, vupa_edit &edit) {
  edit.backspace = 0;
  edit.commit[0] = edit.preedit[0] = '\0';
  edit.mode = edit.corrected = 0;
  withdraw_suggestion(e);
}

void start_word(vupa_engine &e) {
  retype_note_word_start(e);
  note_word_start(e);
}

// The keys of the last committed word become the word in progress again.
void type_on(vupa_engine &e, vupa_edit &edit) {
  const char *keys = reopen_word(e, edit);
  int n = 0;
  while (keys[n] && n < VUPA_MAX_KEYS - 1) {
    e.keys[n] = keys[n];
    ++n;
  }
  e.key_count = n;
}

int add_key(vupa_engine &e, vupa_edit &edit, uint32_t cp) {
  if (e.key_count >= VUPA_MAX_KEYS) {
    vupa_commit_word(e, edit, "");
    start_word(e);
  } else if (e.key_count <= 0 && may_reopen(e, cp)) {
    type_on(e, edit);
  } else if (e.key_count <= 0) {
    forget_reopen(e);
    start_word(e);
  }
  e.keys[e.key_count++] = static_cast<char>(cp);
  vupa_render_preedit(e, edit);
  return 1;
}

}  // namespace

namespace zelvan {

void drop_keys(vupa_engine &e) {
  e.key_count = 0;
}

WordCache &cache_of(const vupa_engine &e) {
  // The record is the block's first member, and the block itself is never const.
  return reinterpret_cast<EngineBlock *>(const_cast<vupa_engine *>(&e))->cache;
}

}  // namespace zelvan

extern "C" vupa_engine *vupa_new(void) {
  // Only the record is zero-filled: the cache beside it is larger and needs only its flags.
  auto *block = static_cast<EngineBlock *>(std::malloc(sizeof(EngineBlock)));
  if (!block) return nullptr;
  std::memset(&block->record, 0, sizeof block->record);
  block->record.options = VUPA_OPT_DEFAULT;
  empty_cache(block->cache);
  return &block->record;
}

extern "C" void vupa_free(vupa_engine *e) {
  std::free(reinterpret_cast<EngineBlock *>(e));
}

extern "C" void vupa_set_method(vupa_engine *e, int method) {
  if (e) e->method = method == VUPA_VNI ? VUPA_VNI : VUPA_TELEX;
}

extern "C" void vupa_set_options(vupa_engine *e, uint32_t bits) {
  if (e) e->options = bits;
}

extern "C" uint32_t vupa_get_options(const vupa_engine *e) {
  return e ? e->options : 0;
}

extern "C" void vupa_reset(vupa_engine *e) {
  if (!e) return;
  drop_keys(*e);
  retype_forget(*e);
  forget_reopen(*e);
  drop_pending(*e);
  count_personal(*e);
  forget_context(*e);
  withdraw_suggestion(*e);
}

extern "C" int vupa_key(vupa_engine *e, uint32_t cp, vupa_edit *edit) {
  if (!e || !edit) return 0;
  clear(*e, *edit);
  if (e->options & VUPA_OPT_OFF) {
    if (e->key_count > 0) vupa_commit_word(*e, *edit, "");
    return 0;
  }
  if (cp < 32 || cp == 127) {
    vupa_commit_word(*e, *edit, "");
    // The application inserts the key itself (a line break, a tab): the next word does not
    // follow the character before it, so a full stop there does not make it look like code.
    note_char_before_caret(*e, cp);
    return 0;
  }
  bool in_word = e->key_count > 0 || may_reopen(*e, cp);
  bool vni_digit = e->method == VUPA_VNI && cp >= '0' && cp <= '9';
  if (is_letter(cp) || (in_word && vni_digit)) return add_key(*e, *edit, cp);
  char term[8] = {};
  utf8_put(encodable(cp), term, sizeof term);
  vupa_commit_word(*e, *edit, term);
  return 1;
}

extern "C" int vupa_backspace(vupa_engine *e, vupa_edit *edit) {
  if (!e || !edit) return 0;
  clear(*e, *edit);
  if (e->key_count > 0) {
    --e->key_count;
    vupa_render_preedit(*e, *edit);
    return 1;
  }
  note_deletion(*e);
  retype_note_backspace(*e);
  reopen_note_backspace(*e);
  return 0;
}

extern "C" void vupa_flush(vupa_engine *e, vupa_edit *edit) {
  if (!e || !edit) return;
  clear(*e, *edit);
  vupa_commit_word(*e, *edit, "");
}
