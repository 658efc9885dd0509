/*
 * Keeps the fixed language catalogue in a static vector and answers lookups through a
 * code-to-index map built from it once. Unknown codes fall back to the code itself for names and
 * to "Latn" for scripts. latinLanguages filters the catalogue in its own order, and languagePair
 * fills in defaults and requires the other language to differ from mine.
 */
#include "languages.h"

#include <unordered_map>

namespace zelvan::VupaLanguages {

const std::vector<Language> &catalogue() {
  // The order here is the order of every derived list, such as candidates and latinLanguages.
  static const std::vector<Language> list = {
      {"vi", "Tiếng Việt", "Latn"},       {"en", "Tiếng Anh", "Latn"},
      {"zh", "Tiếng Trung", "Hans"},      {"ja", "Tiếng Nhật", "Jpan"},
      {"ko", "Tiếng Hàn", "Hang"},        {"fr", "Tiếng Pháp", "Latn"},
      {"de", "Tiếng Đức", "Latn"},        {"es", "Tiếng Tây Ban Nha", "Latn"},
      {"ru", "Tiếng Nga", "Cyrl"},        {"th", "Tiếng Thái", "Thai"},
      {"id", "Tiếng Indonesia", "Latn"},  {"it", "Tiếng Ý", "Latn"},
      {"pt", "Tiếng Bồ Đào Nha", "Latn"}, {"hi", "Tiếng Hindi", "Deva"},
      {"ar", "Tiếng Ả Rập", "Arab"},      {"tr", "Tiếng Thổ Nhĩ Kỳ", "Latn"},
      {"pl", "Tiếng Ba Lan", "Latn"},     {"uk", "Tiếng Ukraina", "Cyrl"},
      {"cs", "Tiếng Séc", "Latn"},        {"sv", "Tiếng Thuỵ Điển", "Latn"},
      {"da", "Tiếng Đan Mạch", "Latn"},   {"hu", "Tiếng Hungary", "Latn"},
      {"ro", "Tiếng Romania", "Latn"},    {"el", "Tiếng Hy Lạp", "Grek"},
      {"he", "Tiếng Do Thái", "Hebr"},    {"fa", "Tiếng Ba Tư", "Arab"},
      {"ur", "Tiếng Urdu", "Arab"},       {"bn", "Tiếng Bengal", "Beng"},
      {"lv", "Tiếng Latvia", "Latn"},     {"is", "Tiếng Iceland", "Latn"},
  };
  return list;
}

namespace {

const Language *find(std::string_view code) {
  // The map stores indexes and its keys view the catalogue's codes, which live as long as the
  // static list.
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> map;
    // emplace keeps the first index if a code were ever listed twice.
    for (size_t i = 0; i < catalogue().size(); ++i) map.emplace(catalogue()[i].code, i);
    return map;
  }();
  auto it = index.find(code);
  return it == index.end() ? nullptr : &catalogue()[it->second];
}

}  // namespace

bool isCatalogueLanguage(std::string_view code) {
  return find(code) != nullptr;
}

std::string nameOf(std::string_view code) {
  const Language *language = find(code);
  return std::string(language ? language->name : code);
}

std::string scriptOf(std::string_view code) {
  const Language *language = find(code);
  return std::string(language ? language->script : "Latn");
}

const std::vector<std::string> &latinLanguages() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> codes;
    for (const Language &language : catalogue())
      if (language.script == "Latn") codes.emplace_back(language.code);
    return codes;
  }();
  return list;
}

bool isNoSpaceLanguage(std::string_view code) {
  return code == "zh" || code == "ja" || code == "th";
}

LanguagePair languagePair(const std::optional<std::string> &my,
                          const std::optional<std::string> &other) {
  LanguagePair pair{my.value_or("vi"), other.value_or("en")};
  // My language is not checked. Examples: my "vi" with other unset gives "en"; my "en" with other
  // "en" gives "vi"; my "fr" with other "xx" gives "en".
  if (pair.other != pair.my && isCatalogueLanguage(pair.other)) return pair;
  pair.other = pair.my == "en" ? "vi" : "en";
  return pair;
}

}  // namespace zelvan::VupaLanguages
