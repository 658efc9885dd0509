#include "frontends/pad/script.h"

#include "platform/utf.h"

namespace zelvan::pad {
namespace {

// The length of the character a lead byte begins; -1 for bytes that begin none.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return -1;
}

}  // namespace

int utf8Sequence(std::string_view bytes) {
  int length = sequenceLength(static_cast<unsigned char>(bytes[0]));
  if (length < 0) return -1;
  if (bytes.size() < static_cast<std::size_t>(length)) {
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return -1;
    }
    return 0;
  }
  std::size_t pos = 0;
  char32_t c = decodeUtf8(bytes.substr(0, static_cast<std::size_t>(length)), pos);
  bool replacement = c == ReplacementCharacter && bytes.substr(0, 3) != "\xEF\xBF\xBD";
  return replacement || pos != static_cast<std::size_t>(length) ? -1 : length;
}

std::optional<std::string> ScriptTyper::feed(std::string_view piece) {
  pending_ += piece;
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    int length = utf8Sequence(std::string_view(pending_).substr(pos));
    if (length == 0) break;
    if (length < 0) {
      return "standard input is not UTF-8 at byte " + std::to_string(offset_ + pos);
    }
    std::size_t at = pos;
    app_.apply(inputForCharacter(decodeUtf8(pending_, at)));
    pos += static_cast<std::size_t>(length);
  }
  pending_.erase(0, pos);
  offset_ += pos;
  return std::nullopt;
}

std::optional<std::string> ScriptTyper::end() {
  if (pending_.empty()) return std::nullopt;
  return "standard input ends inside a character at byte " + std::to_string(offset_);
}

}  // namespace zelvan::pad
