// Arbitrary bytes parsed as one syllable. A parsed syllable must survive every syllable function,
// render without overrunning any buffer size, and parse back to the same letters and tone.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Compares count, tone and each letter's base, mark and case; slots past count are not compared.
void same_or_trap(const v_syllable &a, const v_syllable &b) {
  if (a.count != b.count || a.tone != b.tone) __builtin_trap();
  for (int i = 0; i < a.count; ++i) {
    const v_letter &x = a.letters[i], &y = b.letters[i];
    if (x.base != y.base || x.mark != y.mark || x.upper != y.upper) __builtin_trap();
  }
}

// small is an output size from 0 to 15 that forces truncation; with 0 the buffer has one byte but
// size 0 is passed, and the results are not checked.
void exercise(const v_syllable &s, size_t small) {
  int start = 0, end = 0;
  v_segment(&s, &start, &end);
  if (start < 0 || end > s.count || start > end) __builtin_trap();
  int pos = v_tone_pos(&s, 0) + v_tone_pos(&s, 1);
  (void)pos;
  (void)(v_valid(&s) + v_plausible(&s));
  v_syllable copy = s;
  v_normalize(&copy);
  // Reset, so the spelling rules start from the parsed syllable rather than the normalized one.
  copy = s;
  v_spell_rules(&copy);
  if (copy.count > V_MAX_LETTERS) __builtin_trap();
  std::vector<char> buf(small ? small : 1);
  size_t n = v_render(&s, 1, buf.data(), small);
  if (small && (n >= small || buf[n] != '\0')) __builtin_trap();
  n = v_plain(&s, start, end, buf.data(), small);
  if (small && n >= small) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  // Every utf8_get call must advance and stay inside the text, even on invalid bytes; the
  // terminator pushed above ends the walk.
  for (const char *p = text.data(); *p;) {
    const char *before = p;
    utf8_get(&p);
    if (p <= before || p > text.data() + size) __builtin_trap();
  }
  v_syllable s;
  if (!v_parse(text.data(), &s)) return 0;
  exercise(s, size ? data[0] % 16 : 0);
  // Both tone styles must render to a text that parses back to the same letters and tone.
  for (int old_style = 0; old_style < 2; ++old_style) {
    char out[VUPA_TEXT_SIZE];
    v_render(&s, old_style, out, sizeof out);
    v_syllable again;
    if (!v_parse(out, &again)) __builtin_trap();
    same_or_trap(s, again);
  }
  return 0;
}
