// The shorthand table of the typing engine ("shorthand.tsv": abbreviation, tab, expansion,
// optionally a tab and flags), used here because detection counts abbreviations as
// Vietnamese-looking words and Vietnamese source text has them expanded before translation. The
// engine reads the file; this side takes the abbreviations from the engine's table.
#pragma once

#include <string>
#include <unordered_map>

namespace zelvan::VupaMTText {

using ShorthandTable = std::unordered_map<std::string, std::string>;

// The abbreviations of the engine's shorthand table with their expansions (the value up to its
// flags); entries without an expansion are left out.
ShorthandTable engineShorthand();
// The engine's shorthand table, taken once per process and kept. When the engine has none
// loaded yet, "data/shorthand.tsv" of the resource folder is loaded into it first; the table
// stays empty for the life of the process when that file cannot be read.
const ShorthandTable &shippedShorthand();

}  // namespace zelvan::VupaMTText
