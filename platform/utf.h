// UTF-8 (the text of the program), UTF-16 (the unit of client ranges) and Unicode scalars.
// Validation is strict: overlong forms, encoded surrogates and code points above U+10FFFF are
// not UTF-8. The conversions never fail: each byte that does not belong to a well-formed
// character, and each lone surrogate, becomes U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// How the bytes at the start of the text read: the length of the well-formed character there
// (1 to 4), 0 when they begin one that the end of the text cuts off (more input may complete
// it; also for empty text), -1 when they are not UTF-8.
int utf8SequenceLength(std::string_view bytes);
// The offset of the first byte that does not begin a well-formed character (a character cut off
// by the end counts as bad); none for valid UTF-8.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);
// Appends the text with each byte that does not belong to a well-formed character replaced by
// U+FFFD; ASCII bytes are written by writeAscii (which escapes what it must).
using AsciiWriter = void (*)(std::string &out, char c);
void appendWellFormedUtf8(std::string &out, std::string_view text, AsciiWriter writeAscii);

// Decodes the scalar at pos and moves pos past it (one byte for a bad one).
char32_t decodeUtf8(std::string_view text, std::size_t &pos);
void appendUtf8(std::string &out, char32_t c);

std::u32string toScalars(std::string_view utf8);
std::string fromScalars(std::u32string_view scalars);
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// The length of the text in UTF-16 code units.
std::int64_t utf16Length(std::string_view utf8);
// Whether the unit is the second half of a surrogate pair.
inline bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace zelvan
