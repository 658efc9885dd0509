// Placeholders on their way through the translation model and back: the generic "XQ" form for
// models that do not keep the bracketed form, restoring the protected pieces afterwards, and
// repairing the spacing the model lost around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protect.h"

namespace zelvan::VupaMTText {

// For every pair except "en-vi" and "vi-en", "⟦i⟧" becomes "XQi" before translation ...
std::string toGenericPlaceholders(std::string_view text, std::string_view pair);
// ... and "XQi", "X Qi", "XQ i" (not right after a Latin letter) become "⟦i⟧" again after it.
std::string fromGenericPlaceholders(std::string_view text, std::string_view pair);

struct Restored {
  std::string text;
  std::vector<size_t> missing;  // numbers of the tokens whose placeholder was not found
};

// Puts each token back in place of the first copy of its placeholder; further copies stay.
Restored restore(std::string_view text, const TokenList &tokens);

// Inserts a space after a token the model glued to the following word, when the source had
// white space there.
std::string repairSpacing(std::string_view output, std::string_view source,
                          const TokenList &tokens);

}  // namespace zelvan::VupaMTText
