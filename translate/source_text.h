// Clean-up of Vietnamese source text before translation: shorthand expanded to full words and
// the text passed through the typing engine's sentence fixer (tone placement, hook/tilde, the
// correction tables). Protected pieces (links, paths, code) are never touched: preparation
// protects them first and cleans up only the text around their placeholders.
#pragma once

#include <string>
#include <string_view>

#include "protect.h"
#include "shorthand.h"

namespace zelvan::VupaMTText {

// Every run of letters that touches no word character or placeholder bracket and whose
// lower-cased form is an abbreviation of the table becomes its expansion (first character upper
// case when the word's is).
std::string expandShorthand(std::string_view text, const ShorthandTable &table);
// The same with the shipped table.
std::string expandShorthand(std::string_view text);

// The text through the engine's sentence fixer with the default options, on one engine kept for
// the process. Nothing is ever cut: the output buffer grows until the whole result fits.
std::string normalizeVietnameseSource(std::string_view text);

struct PreparedSource {
  std::string text;      // what goes on: protected, expanded and normalised
  std::string prepared;  // the same with the protected pieces back in place
  TokenList tokens;
};

// Protection of the tokens, then (Vietnamese source) shorthand and normalisation, then (into
// Vietnamese) the glossary selection.
PreparedSource prepareSource(std::string_view text, std::string_view from,
                             std::string_view firstHopTarget,
                             const ShorthandTable &shorthand = shippedShorthand());

}  // namespace zelvan::VupaMTText
