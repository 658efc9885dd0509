#include "mt/json_reply.h"

#include <array>

namespace zelvan::mt {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence that starts at `at`, or 0 when the bytes there are not one
// (overlong forms, surrogates and code points above U+10FFFF are rejected).
std::size_t utf8_sequence_length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

void appendAsciiEscaped(std::string &out, unsigned char c) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  if (c == '\n') {
    out += "\\n";
  } else if (c < 0x20) {
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  } else if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(c);
  }
}

std::string oneLine(std::string text) {
  for (char &c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

void appendJsonString(std::string &out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      appendAsciiEscaped(out, c);
      ++i;
    } else if (const std::size_t n = utf8_sequence_length(text, i); n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  out += '"';
}

std::string errorReply(std::string_view message) {
  std::string out = R"({"ok":false,"error":)";
  appendJsonString(out, message);
  out += "}\n";
  return out;
}

std::string pingReply(const std::vector<std::string> &names) {
  std::string out = R"({"ok":true,"loaded":[)";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, names[i]);
  }
  out += "]}\n";
  return out;
}

std::string unloadReply() {
  return "{\"ok\":true}\n";
}

std::string translationReply(const std::vector<std::string> &texts, std::uint64_t ms,
                             std::uint64_t loadMs) {
  std::string out = R"({"ok":true,"n":)" + std::to_string(texts.size()) + R"(,"ms":)" +
                    std::to_string(ms) + R"(,"load_ms":)" + std::to_string(loadMs) + "}\n";
  for (const std::string &text : texts) {
    out += oneLine(text);
    out += '\n';
  }
  return out;
}

}  // namespace zelvan::mt
