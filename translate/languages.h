// The fixed catalogue of translation languages and the lookups built on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::VupaLanguages {

struct Language {
  std::string_view code;    // two lower-case letters, e.g. "vi"
  std::string_view name;    // the Vietnamese name shown to the user
  std::string_view script;  // ISO 15924 code, e.g. "Latn"
};

// Every language, in the order used by every list derived from it.
const std::vector<Language> &catalogue();

bool isCatalogueLanguage(std::string_view code);
// The display name; an unknown code yields the code itself.
std::string nameOf(std::string_view code);
// The writing script; an unknown code yields "Latn".
std::string scriptOf(std::string_view code);

// Codes written in Latin script, in catalogue order.
const std::vector<std::string> &latinLanguages();
// Languages written without spaces between words ("zh", "ja", "th").
bool isNoSpaceLanguage(std::string_view code);

struct LanguagePair {
  std::string my;
  std::string other;
  bool operator==(const LanguagePair &) const = default;
};

// The user's language pair from the two stored settings ("mt.my", "mt.other"); none means unset.
// My language is taken as stored; the other language falls back to English, or to Vietnamese
// when my language is English, unless it is a different catalogue language.
LanguagePair languagePair(const std::optional<std::string> &my,
                          const std::optional<std::string> &other);

}  // namespace zelvan::VupaLanguages
