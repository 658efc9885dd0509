/*
 * Builds the zelvanMT reply lines, each opening with one JSON header line. Strings pass through
 * appendWellFormedUtf8, which hands single bytes to appendAsciiEscaped for escaping. Translation
 * bodies are plain text lines after the header, with line breaks flattened by oneLine.
 */
#include "mt/json_reply.h"

#include <array>

#include "platform/utf.h"

namespace zelvan::mt {
namespace {

void appendAsciiEscaped(std::string &out, char byte) {
  // The cast to unsigned keeps bytes 0x80 and above from turning negative and being caught by the
  // control-byte branch.
  const auto c = static_cast<unsigned char>(byte);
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
    // Body lines are not escaped, so a line break would shift every later line. Replacing them
    // keeps exactly n lines after the header.
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

void appendJsonString(std::string &out, std::string_view text) {
  out += '"';
  appendWellFormedUtf8(out, text, appendAsciiEscaped);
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
