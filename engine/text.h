// Byte-buffer text helpers of the engine: every copy is cut to its buffer without splitting a
// UTF-8 character, and every result is NUL-terminated.
#pragma once

#include <zelvan/vupa.h>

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
bool has_ascii_upper(const char *text, size_t len);

}  // namespace zelvan
