/*
 * Implements the text helpers: cut copies and appends that back off to a UTF-8 character boundary,
 * case helpers for Vietnamese letters and ASCII, and a per-thread cache of lower forms. put_cut is
 * the single writer behind copy_cut, append_cut and append_cut_n. lower_form parses a word with
 * v_parse and re-renders it, falling back to ASCII lower-casing, and lower_form_of keeps its
 * results in thread_slots indexed by an FNV-1a hash.
 */
#include "text.h"

#include <cstring>

#include "fnv.h"
#include "kept.h"

namespace zelvan {

namespace {

// Both alphabets list the letters in the same order, so index i of one is the case twin of index i
// of the other.
constexpr char16_t kLowerAlphabet[] =
    u"aàáảãạăằắẳẵặâầấẩẫậbcdđeèéẻẽẹêềếểễệfghiìíỉĩịjklmnoòóỏõọôồốổỗộơờớởỡợpqrstuùúủũụưừứửữựvwxyỳýỷỹỵ"
    u"z";
constexpr char16_t kUpperAlphabet[] =
    u"AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬBCDĐEÈÉẺẼẸÊỀẾỂỄỆFGHIÌÍỈĨỊJKLMNOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢPQRSTUÙÚỦŨỤƯỪỨỬỮỰVWXYỲÝỶỸỴ"
    u"Z";
static_assert(sizeof kLowerAlphabet == sizeof kUpperAlphabet);

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void append_cut(char *dst, size_t size, const char *src) {
  if (src) append_cut_n(dst, size, src, std::strlen(src));
}

namespace {

// Writes the first n bytes of src at dst + len (fewer when the buffer is full), never splitting
// a character, and terminates the text.
void put_cut(char *dst, size_t size, size_t len, const char *src, size_t n) {
  // Room leaves a byte for the terminator and is 0 when len is already at or past size.
  size_t room = len < size ? size - 1 - len : 0;
  if (n > room) {
    n = room;
    while (n > 0 && is_continuation(src[n])) --n;
  }
  // memmove, as src may overlap dst.
  std::memmove(dst + len, src, n);
  dst[len + n] = '\0';
}

}  // namespace

void append_cut_n(char *dst, size_t size, const char *src, size_t n) {
  if (!dst || size == 0 || !src) return;
  // dst must already hold terminated text.
  put_cut(dst, size, std::strlen(dst), src, n);
}

void copy_cut(char *dst, size_t size, const char *src) {
  if (!dst || size == 0) return;
  if (src) {
    put_cut(dst, size, 0, src, std::strlen(src));
  } else {
    dst[0] = '\0';
  }
}

uint32_t last_cp(const char *text) {
  size_t n = text ? std::strlen(text) : 0;
  if (n == 0) return 0;
  size_t at = n - 1;
  while (at > 0 && is_continuation(text[at])) --at;
  const char *p = text + at;
  return utf8_get(&p);
}

void capitalize(char *text, size_t size) {
  if (!text || size == 0 || !*text) return;
  const char *p = text;
  uint32_t first = utf8_get(&p);
  for (size_t i = 0; kLowerAlphabet[i]; ++i) {
    if (kLowerAlphabet[i] != first) continue;
    char head[8] = {};
    int n = utf8_put(kUpperAlphabet[i], head, sizeof head);
    // Replaced only when the twin has the same UTF-8 length as the first letter; otherwise the
    // text stays as it was.
    if (n == p - text) std::memcpy(text, head, static_cast<size_t>(n));
    return;
  }
}

bool is_all_caps(const char *word) {
  if (!word) return true;
  // Lower-case ASCII at the start decides without parsing.
  if (*word >= 'a' && *word <= 'z') return false;  // most words, without parsing them
  v_syllable s;
  if (v_parse(word, &s)) {
    for (int i = 0; i < s.count; ++i) {
      if (!s.letters[i].upper) return false;
    }
    return true;
  }
  if (!*word) return true;
  // Unparsable words count only when made of A-Z alone, so "A1" is not all caps.
  for (const char *p = word; *p; ++p) {
    if (*p < 'A' || *p > 'Z') return false;
  }
  return true;
}

void lower_form(const char *word, char *out, size_t size) {
  if (!out || size == 0) return;
  v_syllable s;
  if (word && v_parse(word, &s)) {
    for (int i = 0; i < s.count; ++i) s.letters[i].upper = 0;
    // Re-rendered in the new tone style, 0.
    v_render(&s, 0, out, size);
    return;
  }
  copy_lower_ascii(out, size, word);
}

bool same_ignoring_ascii_case(const char *a, const char *b) {
  // Stops at the end of a or the first mismatch; the last comparison also requires b to end there.
  // Both must be non-null.
  for (; *a && ascii_lower(*a) == ascii_lower(*b); ++a, ++b) {
  }
  return ascii_lower(*a) == ascii_lower(*b);
}

void copy_lower_ascii(char *dst, size_t size, const char *src) {
  copy_cut(dst, size, src);
  if (!dst || size == 0) return;
  for (char *p = dst; *p; ++p) *p = ascii_lower(*p);
}

namespace {

// Words of fewer bytes than this have their lower forms kept, in as many slots.
constexpr size_t kKeptWord = 48;
// A power of two, so masking the hash gives a slot index.
constexpr size_t kKeptLowerForms = 512;

struct KeptLowerForm {
  char word[kKeptWord];  // an empty slot holds the empty word, whose lower form it is
  char lower[kKeptWord];
};

}  // namespace

const char *lower_form_of(const char *word) {
  thread_local char scratch[VUPA_TEXT_SIZE];
  // word must be non-null.
  size_t length = std::strlen(word);
  KeptLowerForm *slots =
      length < kKeptWord ? thread_slots<KeptLowerForm, kKeptLowerForms>() : nullptr;
  KeptLowerForm *kept = slots ? &slots[fnv1a(word, length) & (kKeptLowerForms - 1)] : nullptr;
  // Comparing the terminator too keeps a prefix from matching; a colliding word simply overwrites
  // the slot.
  if (kept && std::memcmp(kept->word, word, length + 1) == 0) return kept->lower;
  lower_form(word, scratch, sizeof scratch);
  size_t lower_length = std::strlen(scratch);
  // Long words and long lower forms come back in scratch, valid until the thread's next call.
  if (!kept || lower_length >= kKeptWord) return scratch;
  std::memcpy(kept->word, word, length + 1);
  std::memcpy(kept->lower, scratch, lower_length + 1);
  return kept->lower;
}

bool has_ascii_upper(const char *text, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') return true;
  }
  return false;
}

}  // namespace zelvan
