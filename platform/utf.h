// Conversions between UTF-8 (the text of the program), UTF-16 (the unit of client ranges) and
// Unicode scalars. Ill-formed input never fails: each bad byte or lone surrogate becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvan {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the scalar at pos and moves pos past it.
char32_t decodeUtf8(std::string_view text, std::size_t &pos);
void appendUtf8(std::string &out, char32_t scalar);

std::u32string toScalars(std::string_view utf8);
std::string fromScalars(std::u32string_view scalars);
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// The length of the text in UTF-16 code units.
std::int64_t utf16Length(std::string_view utf8);

}  // namespace zelvan
