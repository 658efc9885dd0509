// UTF-8 encoding and decoding used throughout the engine.
#include "vupa_internal.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

extern "C" int utf8_put(uint32_t cp, char *dst, size_t len) {
  if (!dst) return 0;
  size_t need = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  if (len < need + 1) return 0;
  auto *out = reinterpret_cast<unsigned char *>(dst);
  switch (need) {
    case 1:
      out[0] = static_cast<unsigned char>(cp);
      break;
    case 2:
      out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      break;
    case 3:
      out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      break;
    default:
      out[0] = static_cast<unsigned char>(0xF0 | ((cp >> 18) & 0x07));
      out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      break;
  }
  return static_cast<int>(need);
}

// Decodes one code point and advances the cursor. A stray continuation byte or a byte 0xF8-0xFF
// gives U+FFFD and skips one byte; a truncated sequence gives U+FFFD and leaves the cursor on the
// offending byte, so a terminating NUL is never skipped.
extern "C" uint32_t utf8_get(const char **cursor) {
  if (!cursor || !*cursor) return 0;
  const auto *p = reinterpret_cast<const unsigned char *>(*cursor);
  unsigned char lead = p[0];
  int extra;
  uint32_t cp;
  if (lead < 0x80) {
    *cursor += 1;
    return lead;
  } else if (lead >= 0xC0 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    extra = 3, cp = lead & 0x07;
  } else {
    *cursor += 1;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    if (!is_continuation(p[i])) {
      *cursor += i;
      return kReplacement;
    }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  *cursor += extra + 1;
  return cp;
}

extern "C" size_t utf8_count(const char *text) {
  if (!text) return 0;
  size_t n = 0;
  for (const auto *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
    if (!is_continuation(*p)) ++n;
  }
  return n;
}
