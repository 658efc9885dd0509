// Signs of a bad translation, checked on the model's output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvan::VupaMTText {

// Warnings, each at most once and in this order: "length" (the word count changed too much),
// "repeat" (a word three times in a row), "question" (a question lost its question mark) and
// "kept_lost" (a protected piece went missing).
std::vector<std::string> checkOutput(std::string_view source, std::string_view output,
                                     const std::vector<size_t> &missing, std::string_view from,
                                     std::string_view to);

// The number of maximal runs of non-white-space characters.
size_t wordCount(std::string_view text);

}  // namespace zelvan::VupaMTText
