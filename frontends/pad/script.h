// The pad without a terminal: standard input is typed key by key through the same session into
// the field, and the field's final text is printed, so that the pad can be scripted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/pad/app.h"

namespace zelvan::pad {

// Feeds UTF-8 input that may arrive in pieces: every complete character is typed at once, an
// incomplete one waits for the rest.
class ScriptTyper {
 public:
  explicit ScriptTyper(PadApp &app) : app_(app) {}

  // Types the complete characters of the piece; an error text when the input is not UTF-8 or
  // holds a NUL byte.
  std::optional<std::string> feed(std::string_view piece);
  // The input has ended: an error text if it stopped inside a character.
  std::optional<std::string> end();

 private:
  PadApp &app_;
  std::string pending_;
  std::size_t offset_ = 0;  // bytes of input typed so far, for error positions
};

}  // namespace zelvan::pad
