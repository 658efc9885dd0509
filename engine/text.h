// Byte-buffer text helpers of the engine: every copy is cut to its buffer without splitting a
// UTF-8 character, and every result is NUL-terminated.
#pragma once

#include "vupa_internal.h"

namespace zelvan {

// Appends src to the NUL-terminated text in dst (capacity size), cutting at a character boundary.
void append_cut(char *dst, size_t size, const char *src);
void copy_cut(char *dst, size_t size, const char *src);
// Appends the first n bytes of src (fewer when the buffer is full), never splitting a character.
void append_cut_n(char *dst, size_t size, const char *src, size_t n);
// Last code point of a text, 0 for an empty text.
uint32_t last_cp(const char *text);
// Upper-cases the first letter when it is one of the 93 letters of the Vietnamese alphabet.
// The letter is replaced in place: its upper-case twin has the same UTF-8 length.
void capitalize(char *text, size_t size);
// True when every letter of the word is upper case (an empty word counts).
bool is_all_caps(const char *word);
// Lower-case form: parsed words re-rendered in the new tone style, others lower-cased byte-wise.
void lower_form(const char *word, char *out, size_t size);
// lower_form of a word, kept for the thread when the word is short: the text it points to stays
// until the thread's next call.
const char *lower_form_of(const char *word);
bool has_ascii_upper(const char *text, size_t len);
inline bool is_digit(uint32_t c) {
  return c >= '0' && c <= '9';
}
inline char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
// Code points that cannot be encoded as UTF-8 (surrogates, beyond U+10FFFF) become U+FFFD.
inline uint32_t encodable(uint32_t cp) {
  return (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? 0xFFFD : cp;
}
bool same_ignoring_ascii_case(const char *a, const char *b);
// Copies src with A-Z lower-cased, cut to the buffer.
void copy_lower_ascii(char *dst, size_t size, const char *src);

}  // namespace zelvan
