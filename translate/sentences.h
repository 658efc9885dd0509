// Cutting one paragraph into sentences for the translation model, by source language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvan::VupaMTText {

// The sentences of a paragraph without line breaks. Vietnamese and English cut after sentence
// punctuation followed by an upper-case letter or digit; Chinese, Japanese and Thai also after
// full-width punctuation; every other language cuts like the latter and then joins a piece
// starting with a lower-case letter back to the sentence before it (after an abbreviation).
std::vector<std::string> splitSentences(std::string_view text, std::string_view language);

}  // namespace zelvan::VupaMTText
