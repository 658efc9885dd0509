// The shorthand table of the typing engine's data folder ("shorthand.tsv": abbreviation, tab,
// expansion), read here because detection counts abbreviations as Vietnamese-looking words and
// Vietnamese source text has them expanded before translation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace VupaMTText {

using ShorthandTable = std::unordered_map<std::string, std::string>;

// Lines beginning with "#" and lines without a tab are skipped; a later line for the same
// abbreviation replaces an earlier one.
ShorthandTable parseShorthand(std::string_view fileText);
// The table of a file; empty when it cannot be read.
ShorthandTable readShorthand(const std::filesystem::path &file);
// The table of the installed "data/shorthand.tsv", read once per process and kept (empty for
// the life of the process when the file cannot be read).
const ShorthandTable &shippedShorthand();

}  // namespace VupaMTText
