// Random typing with word tables loaded, so that language decisions, corrections that retype
// the previous word and second decisions that rewrite a pending word all run. A field applies
// every edit: the engine must never delete more than the field holds, and every edit must be
// valid UTF-8 inside its buffers.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void load(int letter, const char *text) {
  vupa_load_dict(letter, text, std::strlen(text));
}

// Words common in both languages, a pair correction with its guard, a single correction.
void load_tables() {
  load(zelvan::kTableSyllables,
       "á\nđi\nviệt\nnghĩa\nsửa\nsữa\nlỗi\nhộp\ncó\nbạn\nan\nban\nsắc\nthí\nmã\n");
  load(zelvan::kTableFrequencies,
       "#total\t100000\ná\t1000\nđi\t2000\nviệt\t500\nsửa\t200\nsữa\t10\nlỗi\t200\n"
       "có\t3000\nmã\t300\nthí\t10\n");
  load(zelvan::kTableEnglish,
       "#total\t100000\nas\t900\ndata\t80\ntest\t90\nan\t2000\nthis\t5000\nmax\t30\n");
  load(zelvan::kTableCorrections, "sữa lỗi\tsửa lỗi\nxắc\tsắc\nbổ xung\tbổ sung\n");
  load(zelvan::kTableKeepPairs, "hộp sữa\t5\n");
}

bool valid_utf8(const char *text, size_t size) {
  size_t n = strnlen(text, size);
  if (n == size) return false;
  for (size_t i = 0; i < n;) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// Keys a user types: letters (Telex commands among them), VNI digits, spaces, punctuation.
constexpr char kKeys[] = "asdfjrxwzoeiuyngthcblmpqvkADSFJRXWOEUIYNG0123456789 ..,_-@'";

// The field's characters, counted as the host counts them (one per code point).
void apply(const vupa_edit &edit, std::u32string &field) {
  if (edit.backspace < 0 || static_cast<size_t>(edit.backspace) > field.size()) __builtin_trap();
  if (!valid_utf8(edit.commit, sizeof edit.commit)) __builtin_trap();
  if (!valid_utf8(edit.preedit, sizeof edit.preedit)) __builtin_trap();
  field.resize(field.size() - static_cast<size_t>(edit.backspace));
  for (const char *p = edit.commit; *p;) field += utf8_get(&p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool loaded = (load_tables(), true);
  (void)loaded;
  if (size < 2) return 0;
  vupa_engine *e = vupa_new();
  if (!e) return 0;
  vupa_set_options(e, data[0] & ~(VUPA_OPT_OFF | VUPA_OPT_LEARN));
  vupa_set_method(e, data[1] & 1);
  std::u32string field;
  vupa_edit edit{};
  for (size_t i = 2; i < size; ++i) {
    uint8_t op = data[i];
    int handled = 1;
    uint32_t key = 0;
    if (op >= 0xF0) {
      handled = vupa_backspace(e, &edit);
      key = 8;
    } else if (op >= 0xE8) {
      vupa_flush(e, &edit);
    } else {
      key = static_cast<unsigned char>(kKeys[op % (sizeof kKeys - 1)]);
      handled = vupa_key(e, key, &edit);
    }
    apply(edit, field);
    if (!handled && key == 8 && !field.empty()) field.pop_back();
    if (!handled && key > 8) field += key;
    if (vupa_lookahead_chars(e) > static_cast<int>(field.size())) __builtin_trap();
  }
  vupa_free(e);
  return 0;
}
