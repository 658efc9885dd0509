#include "platform/utf.h"

namespace zelvan {
namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Lead byte → sequence length and the smallest scalar it may encode (to refuse overlong forms).
struct Lead {
  int length;
  char32_t bits;
  char32_t minimum;
};

Lead leadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte, 0};
  if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu, 0x80};
  if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu, 0x800};
  if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u, 0x10000};
  return {0, 0, 0};
}

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t &pos) {
  Lead lead = leadOf(static_cast<unsigned char>(text[pos]));
  if (lead.length == 0 || pos + static_cast<std::size_t>(lead.length) > text.size()) {
    ++pos;
    return lead.length == 1 ? lead.bits : ReplacementCharacter;
  }
  char32_t scalar = lead.bits;
  for (int i = 1; i < lead.length; ++i) {
    auto byte = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if (!isContinuation(byte)) {
      pos += static_cast<std::size_t>(i);
      return ReplacementCharacter;
    }
    scalar = (scalar << 6) | (byte & 0x3Fu);
  }
  pos += static_cast<std::size_t>(lead.length);
  if (scalar < lead.minimum || scalar > 0x10FFFF || isSurrogate(scalar)) {
    return ReplacementCharacter;
  }
  return scalar;
}

void appendUtf8(std::string &out, char32_t c) {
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
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    appendUtf8(out, c);  // a lone surrogate becomes U+FFFD here
  }
  return out;
}

std::int64_t utf16Length(std::string_view utf8) {
  std::int64_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) units += decodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
  return units;
}

}  // namespace zelvan
