// Guessing the language of a text on the device: non-Latin scripts decide directly (with letter
// statistics for Arabic/Persian/Urdu and Russian/Ukrainian); Latin text is scored against the
// stop words and accented letters of the candidate languages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shorthand.h"

namespace zelvan::VupaMTDetect {

// The script detection gives a letter: a range of the script table, "Latn" up to U+036F and in
// U+1E00-U+1EFF, else "Other".
std::string_view scriptOfLetter(char32_t letter);

// In catalogue order, every language that is installed, is my or the other language of the
// user's pair, or is English or Vietnamese.
std::vector<std::string> candidates(const std::vector<std::string> &installed, std::string_view my,
                                    std::string_view other);

// The language of the text. For non-Latin scripts the result need not be a candidate.
// Abbreviations of the shorthand table count as Vietnamese-looking words.
std::string detect(std::string_view text, const std::vector<std::string> &candidates,
                   const VupaMTText::ShorthandTable &shorthand);

}  // namespace zelvan::VupaMTDetect
