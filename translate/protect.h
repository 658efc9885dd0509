// Protection of text the translation model must not touch: links, addresses, paths, code and
// identifiers, and (into Vietnamese) English technical terms. Each protected piece is replaced
// by a numbered placeholder and remembered in a token list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "patterns.h"
#include "token_finder.h"

namespace zelvan::VupaMTText {

// Protected pieces of one translation; piece i stands in the text as placeholder(i).
using TokenList = std::vector<std::string>;

// "⟦" + i + "⟧".
std::string placeholder(size_t i);

// Replaces every protected token of the text (see token_finder.h) by the next placeholder and
// appends the piece to tokens.
std::string protectTokens(std::string_view text, TokenList &tokens);

// Replaces every match of the pattern by the next placeholder and appends the piece to tokens.
std::string protect(const Pattern &pattern, std::string_view text, TokenList &tokens);

// A case-insensitive pattern matching any of the terms as a whole word, longest terms first.
Pattern technicalTermsPattern(const std::vector<std::string> &terms);

// Keeps English technical terms in English for text going into Vietnamese: the broad glossary
// when the text already holds a protected token or a technical phrase, else the phrases only.
std::string protectGlossary(std::string_view text, TokenList &tokens);

}  // namespace zelvan::VupaMTText
