/*
 * Validates, decodes and encodes UTF-8, and converts it to and from scalar strings and UTF-16.
 * Every reader goes through utf8SequenceLength, which classifies the lead byte with leadOf and
 * then checks each continuation byte, holding the second to the lead's narrower range. decodeUtf8
 * builds the scalar from a sequence that passed and steps one byte over anything else, yielding
 * U+FFFD. appendUtf8 is the single encoder and turns surrogates and values above U+10FFFF into
 * U+FFFD, so each conversion replaces bad input on both its reading and its writing side.
 */
#include "platform/utf.h"

#include <algorithm>

namespace zelvan {
namespace {

// A lead byte: the length of the character it begins and the range its second byte must lie
// in, which refuses overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
  int length;
  unsigned char low;
  unsigned char high;
};

// Bytes 0x80-0xC1 (continuation bytes and the overlong two-byte leads C0 and C1) and F5-FF get
// length 0. E0 demands a second byte of A0 or more, so three-byte forms below U+0800 fail. ED
// stops at 9F, which shuts out U+D800-DFFF. F0 starts at 90, and F4 stops at 8F, the last that
// stays at or below U+10FFFF.
Lead leadOf(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The payload bits of the lead byte of a character of the given length.
char32_t leadBits(unsigned char byte, int length) {
  // Indexed by a length that came from a validated sequence, so 1 to 4; for example lead 0xE4 of a
  // 3-byte character gives 0xE4 & 0x0F = 4.
  static constexpr unsigned char kMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  return byte & kMask[length];
}

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

int utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  Lead lead = leadOf(static_cast<unsigned char>(bytes[0]));
  if (lead.length == 0) return -1;
  // A short text yields 0 only when every byte present is acceptable: "\xE4\xB8" reaches i == 2 ==
  // size and gives 0, while "\xE4\x41" fails at i == 1 and gives -1.
  for (std::size_t i = 1; i < static_cast<std::size_t>(lead.length); ++i) {
    if (i == bytes.size()) return 0;
    auto byte = static_cast<unsigned char>(bytes[i]);
    // Only the second byte carries the lead's special range; the third and fourth may be any
    // continuation byte 80-BF.
    unsigned char low = i == 1 ? lead.low : 0x80, high = i == 1 ? lead.high : 0xBF;
    if (byte < low || byte > high) return -1;
  }
  return lead.length;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    int length = utf8SequenceLength(text.substr(pos));
    // A character cut off by the end (0) counts as bad here, so a truncated final character
    // reports the offset of its lead byte.
    if (length <= 0) return pos;
    pos += static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

void appendWellFormedUtf8(std::string &out, std::string_view text, AsciiWriter writeAscii) {
  for (std::size_t pos = 0; pos < text.size();) {
    int length = utf8SequenceLength(text.substr(pos));
    if (length == 1) {
      writeAscii(out, text[pos]);
    } else if (length > 1) {
      out.append(text.substr(pos, static_cast<std::size_t>(length)));
    } else {
      appendUtf8(out, ReplacementCharacter);
    }
    // Bad and cut-off input advances by exactly one byte, so "\xE4\xB8" gives two U+FFFD: one for
    // E4, and one for B8, which leadOf refuses as a lead.
    pos += static_cast<std::size_t>(std::max(length, 1));
  }
}

char32_t decodeUtf8(std::string_view text, std::size_t &pos) {
  int length = utf8SequenceLength(text.substr(pos));
  if (length <= 0) {
    ++pos;
    return ReplacementCharacter;
  }
  // Example: E4 B8 AD gives 4, then (4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D = U+4E2D.
  char32_t scalar = leadBits(static_cast<unsigned char>(text[pos]), length);
  for (int i = 1; i < length; ++i) {
    scalar = (scalar << 6) |
             (static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]) & 0x3Fu);
  }
  pos += static_cast<std::size_t>(length);
  return scalar;
}

void appendUtf8(std::string &out, char32_t c) {
  // decodeUtf8 never produces such values, but fromScalars and fromUtf16 can pass them in.
  if (c > 0x10FFFF || isSurrogate(c)) c = ReplacementCharacter;
  auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    // Since c is at most 0x10FFFF here, c >> 18 is at most 4 and the lead byte falls in F0-F4.
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::u32string toScalars(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(decodeUtf8(utf8, pos));
  return out;
}

std::string fromScalars(std::u32string_view scalars) {
  std::string out;
  for (char32_t c : scalars) appendUtf8(out, c);
  return out;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = decodeUtf8(utf8, pos);
    // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low ten
    // bits 0x200 give DE00.
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Reverses the split in toUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      // An unpaired unit goes on alone.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    appendUtf8(out, c);  // a lone surrogate becomes U+FFFD here
  }
  return out;
}

std::int64_t utf16Length(std::string_view utf8) {
  std::int64_t units = 0;
  // Matches what toUtf16 would produce: two units for scalars from 0x10000, and one for each bad
  // byte, as for its U+FFFD.
  for (std::size_t pos = 0; pos < utf8.size();) units += decodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
  return units;
}

}  // namespace zelvan
