// Random streams of keys, backspaces, flushes, resets and option and method changes on one
// engine. Every edit must stay inside its buffers and hold valid UTF-8.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Accepts only text terminated within size bytes whose lead bytes are 00–7F, C2–DF, E0–EF or
// F0–F4, each followed by the right number of 10xxxxxx bytes.
bool valid_utf8(const char *text, size_t size) {
  size_t n = strnlen(text, size);
  if (n == size) return false;  // not terminated inside its buffer
  for (size_t i = 0; i < n;) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len = b < 0x80                 ? 1
                 : b >= 0xC2 && b <= 0xDF ? 2
                 : b >= 0xE0 && b <= 0xEF ? 3
                 : b >= 0xF0 && b <= 0xF4 ? 4
                                          : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

// Traps on the first edit that breaks a buffer or key-count bound, so the fuzzer keeps the input
// that led there.
void check(const vupa_engine *e, const vupa_edit &edit) {
  bool ok = valid_utf8(edit.commit, sizeof edit.commit) &&
            valid_utf8(edit.preedit, sizeof edit.preedit) && edit.backspace >= 0 &&
            edit.backspace <= VUPA_COMMIT_SIZE && e->key_count >= 0 &&
            e->key_count <= VUPA_MAX_KEYS;
  if (!ok) __builtin_trap();
}

// Vietnamese letters and other characters a keyboard may send.
constexpr uint32_t kNonAscii[] = {0xE2,   0x111,  0x110,  0x1EA1,   0x20AC,     0x1F600,
                                  0xFFFD, 0x3000, 0xD800, 0x110000, 0xFFFFFFFF, 0x21E5};

// next yields 0 past the end, so an option change cut off by the end of input still gets a value.
struct Reader {
  const uint8_t *data;
  size_t size, at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
  bool done() const { return at >= size; }
};

// Opcodes: 00–7F ASCII key, 80–BF a kNonAscii entry, C0–CF backspace, D0–D3 flush, D4–D5 reset,
// D6–DF options with one more byte, E0–FF method; e.g. 0x85 picks kNonAscii[133 % 12], which is
// 0x111.
void step(vupa_engine *e, Reader &in, vupa_edit &edit) {
  uint8_t op = in.next();
  if (op < 0x80) {
    vupa_key(e, op, &edit);
  } else if (op < 0xC0) {
    vupa_key(e, kNonAscii[op % (sizeof kNonAscii / sizeof kNonAscii[0])], &edit);
  } else if (op < 0xD0) {
    vupa_backspace(e, &edit);
  } else if (op < 0xD4) {
    vupa_flush(e, &edit);
  } else if (op < 0xD6) {
    vupa_reset(e);
    // Reset writes no edit; zeroing it gives check empty, terminated buffers.
    std::memset(&edit, 0, sizeof edit);
  } else if (op < 0xE0) {
    // The opcode's low bit becomes option bit 8, e.g. 0xD7 followed by 0x12 sets 0x112.
    vupa_set_options(e, in.next() | (op & 1u) << 8);
  } else {
    vupa_set_method(e, op & 1);
  }
  check(e, edit);
}

}  // namespace

// One edit lives across all steps, so ops that do not write it have the previous edit checked
// again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  vupa_engine *e = vupa_new();
  if (!e) return 0;
  Reader in{data, size};
  vupa_edit edit{};
  while (!in.done()) step(e, in, edit);
  v_syllable s;
  vupa_compose_stats stats;
  // Composing whatever keys are left must give a letter count within V_MAX_LETTERS.
  vupa_compose(e, &s, &stats, 1);
  if (s.count < 0 || s.count > V_MAX_LETTERS) __builtin_trap();
  vupa_free(e);
  return 0;
}
