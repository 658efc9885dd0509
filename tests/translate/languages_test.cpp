/*
 * Tests the language catalogue and the rule that turns the stored "my" and "other" settings into a
 * language pair. The catalogue tests check its size, order, lookups for unknown codes and the
 * lists derived from it. One row table runs through languagePair directly and again through a
 * MemoryDefaults store set as the standard defaults, where an unset value is simply not stored.
 */
#include "languages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "language_pair_store.h"
#include "platform/defaults.h"

namespace zelvan {
namespace {

using VupaLanguages::LanguagePair;

// Thirty entries and thirty distinct codes prove that no code repeats.
TEST(Catalogue, HoldsThirtyDistinctLanguagesInOrder) {
  const auto &list = VupaLanguages::catalogue();
  ASSERT_EQ(list.size(), 30u);
  std::set<std::string_view> codes;
  for (const auto &language : list) codes.insert(language.code);
  EXPECT_EQ(codes.size(), 30u);
  EXPECT_EQ(list.front().code, "vi");
  EXPECT_EQ(list[1].code, "en");
  EXPECT_EQ(list.back().code, "is");
}

// An unknown code names itself and counts as Latin script; codes are case-sensitive, so "EN" is
// not a language.
TEST(Catalogue, LookupsFallBackForUnknownCodes) {
  EXPECT_EQ(VupaLanguages::nameOf("xx"), "xx");
  EXPECT_EQ(VupaLanguages::scriptOf("xx"), "Latn");
  EXPECT_EQ(VupaLanguages::scriptOf("zh"), "Hans");
  EXPECT_EQ(VupaLanguages::nameOf("sv"), "Tiếng Thuỵ Điển");
  EXPECT_TRUE(VupaLanguages::isCatalogueLanguage("ur"));
  EXPECT_FALSE(VupaLanguages::isCatalogueLanguage("EN"));
  EXPECT_FALSE(VupaLanguages::isCatalogueLanguage(""));
}

TEST(Catalogue, DerivedLists) {
  std::vector<std::string> latin = {"vi", "en", "fr", "de", "es", "id", "it", "pt", "tr",
                                    "pl", "cs", "sv", "da", "hu", "ro", "lv", "is"};
  EXPECT_EQ(VupaLanguages::latinLanguages(), latin);
  for (const char *code : {"zh", "ja", "th"}) EXPECT_TRUE(VupaLanguages::isNoSpaceLanguage(code));
  EXPECT_FALSE(VupaLanguages::isNoSpaceLanguage("ko"));
}

struct PairRow {
  const char *name;
  std::optional<std::string> my, other;
  LanguagePair expected;
};

void PrintTo(const PairRow &row, std::ostream *os) {
  *os << row.name;
}

class LanguagePairRule : public testing::TestWithParam<PairRow> {};

TEST_P(LanguagePairRule, ResolvesStoredSettings) {
  const PairRow &row = GetParam();
  EXPECT_EQ(VupaLanguages::languagePair(row.my, row.other), row.expected);
}

// Traced: nothing stored gives (vi, en); "other" equal to "my", or unset with "my" en, becomes vi;
// an "other" outside the catalogue becomes en; "my" is kept even when unknown.
const PairRow kPairRows[] = {
    {"nothing_stored", std::nullopt, std::nullopt, {"vi", "en"}},
    {"only_my_vi", "vi", std::nullopt, {"vi", "en"}},
    {"both_english", "en", "en", {"en", "vi"}},
    {"my_english_other_unset", "en", std::nullopt, {"en", "vi"}},
    {"other_not_in_catalogue", "fr", "xx", {"fr", "en"}},
    {"valid_other_kept", "vi", "ja", {"vi", "ja"}},
    {"my_not_checked", "xx", "de", {"xx", "de"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LanguagePairRule, testing::ValuesIn(kPairRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The same rows through the settings store: what is unset there is simply not stored.
class StoredLanguagePair : public testing::TestWithParam<PairRow> {
 protected:
  // Puts back an empty store so that later tests do not read these settings.
  ~StoredLanguagePair() override {
    zelvan::Defaults::setStandard(std::make_shared<zelvan::MemoryDefaults>());
  }
};

TEST_P(StoredLanguagePair, ReadsBothSettingsOnEveryCall) {
  auto defaults = std::make_shared<zelvan::MemoryDefaults>();
  zelvan::Defaults::setStandard(defaults);
  if (GetParam().my) defaults->setString("mt.my", *GetParam().my);
  if (GetParam().other) defaults->setString("mt.other", *GetParam().other);
  EXPECT_EQ(VupaLanguages::myLanguagePair(), GetParam().expected);
  defaults->setString("mt.other", "ko");
  // Changing only the store must change the next result, so each call reads it again; "other"
  // becomes ko, or en if "my" were ko, which no row has.
  EXPECT_EQ(VupaLanguages::myLanguagePair().other, GetParam().expected.my == "ko" ? "en" : "ko");
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredLanguagePair, testing::ValuesIn(kPairRows),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
