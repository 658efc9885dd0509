#include "frontends/pad/script.h"

#include "platform/utf.h"

namespace zelvan::pad {

std::optional<std::string> ScriptTyper::feed(std::string_view piece) {
  pending_ += piece;
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    int length = utf8SequenceLength(std::string_view(pending_).substr(pos));
    if (length == 0) break;
    if (length < 0) {
      return "standard input is not UTF-8 at byte " + std::to_string(offset_ + pos);
    }
    // A terminal sends NUL for Control+Space; in a script it is a stray byte, and taking it as
    // the switch would turn Vietnamese input off in the user's settings.
    if (pending_[pos] == '\0') {
      return "standard input holds a NUL byte at byte " + std::to_string(offset_ + pos);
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
