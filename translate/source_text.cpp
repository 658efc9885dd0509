/*
 * Prepares source text for translation. Tokens are first replaced by placeholders. Vietnamese text
 * then has shorthand words expanded through regex replacement and goes through the engine's text
 * fixer, one NUL-free piece at a time. The restored form is recorded next, and for a Vietnamese
 * first-hop target the glossary terms are protected last. The fixer engine and the word pattern
 * are created once, on first use.
 */
#include "source_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <zelvan/vupa.h>

#include <cstring>
#include <memory>

#include "placeholders.h"

namespace zelvan::VupaMTText {

namespace {

const Pattern &shorthandWordPattern() {
  // Only letters count (no digits or underscore), so placeholder numbers and the letters of "abc1"
  // are never expanded.
  static const Pattern pattern = Pattern::compile("(?<![\\w⟦])[^\\W\\d_]+(?![\\w⟧])");
  return pattern;
}

// The lookup uses the root-locale lower-case form, and only the word's first character decides
// capitals: with "abc" → "xyz", both "Abc" and "ABC" become "Xyz".
icu::UnicodeString expansionFor(const icu::UnicodeString &word, const ShorthandTable &table) {
  icu::UnicodeString lower(word);
  auto found = table.find(toUtf8(lower.toLower(icu::Locale::getRoot())));
  if (found == table.end() || found->second.empty()) return word;
  icu::UnicodeString expansion = fromUtf8(found->second);
  if (u_isupper(word.char32At(0))) {
    UChar32 first = expansion.char32At(0);
    // U16_LENGTH makes a surrogate-pair first character get replaced whole.
    expansion.replace(0, U16_LENGTH(first), u_toupper(first));
  }
  return expansion;
}

const vupa_engine *normalizingEngine() {
  static const std::unique_ptr<vupa_engine, void (*)(vupa_engine *)> engine(vupa_new(), vupa_free);
  return engine.get();
}

// One NUL-free piece through the fixer. A cut output is filled to within one UTF-8 character
// of the buffer's end, so a shorter one is complete; otherwise the buffer is doubled.
std::string fixPiece(const std::string &piece) {
  // Example: a 100-byte piece starts with 4296 bytes. A result of 4292 bytes or more may be cut,
  // so the loop retries with 8592. A count of zero or less returns the piece unchanged.
  for (size_t size = 2 * piece.size() + 4096;; size *= 2) {
    std::string out(size, '\0');
    int fixes = vupa_fix_text(normalizingEngine(), piece.c_str(), out.data(), size);
    if (fixes <= 0) return piece;
    out.resize(std::strlen(out.c_str()));
    if (out.size() + 4 < size) return out;
  }
}

}  // namespace

std::string expandShorthand(std::string_view text, const ShorthandTable &table) {
  if (table.empty()) return std::string(text);
  return toUtf8(replaceMatches(shorthandWordPattern(), fromUtf8(text), [&](icu::RegexMatcher &m) {
    return expansionFor(group(m, 0), table);
  }));
}

std::string expandShorthand(std::string_view text) {
  return expandShorthand(text, shippedShorthand());
}

std::string normalizeVietnameseSource(std::string_view text) {
  // The fixer reads NUL-terminated text: pieces between NUL bytes go one by one.
  std::string out;
  // The <= bound keeps a final empty piece, so "a\0b\0" is fixed as "a", "b" and "" with both NULs
  // kept in place.
  for (size_t at = 0; at <= text.size();) {
    size_t end = std::min(text.find('\0', at), text.size());
    out += fixPiece(std::string(text.substr(at, end - at)));
    if (end < text.size()) out += '\0';
    at = end + 1;
  }
  return out;
}

PreparedSource prepareSource(std::string_view text, std::string_view from,
                             std::string_view firstHopTarget, const ShorthandTable &shorthand) {
  PreparedSource source;
  // Protection comes first so that expansion and fixing see only placeholders, never links or
  // code.
  source.text = protectTokens(text, source.tokens);
  if (from == "vi")
    source.text = normalizeVietnameseSource(expandShorthand(source.text, shorthand));
  // Taken before the glossary step, so it has token pieces restored but no glossary placeholders;
  // repairSpacing later compares the output against it.
  source.prepared = restore(source.text, source.tokens).text;
  // Glossary pieces are appended after the token pieces, so their numbers continue after them.
  if (firstHopTarget == "vi") source.text = protectGlossary(source.text, source.tokens);
  return source;
}

}  // namespace zelvan::VupaMTText
