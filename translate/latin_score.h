// The Latin-script case of language detection.
#pragma once

#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "shorthand.h"

namespace zelvan::VupaMTDetect {

// The language of lower-cased Latin text among the candidates: Vietnamese when a quarter of the
// words look Vietnamese (and nothing else is possible, or a Vietnamese-only letter settles it),
// otherwise the best score of stop words and accented letters, English when nothing scores.
std::string latinLanguage(const icu::UnicodeString &lower,
                          const std::vector<std::string> &candidates,
                          const VupaMTText::ShorthandTable &shorthand);

}  // namespace zelvan::VupaMTDetect
