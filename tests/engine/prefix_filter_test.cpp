// The filter of what a table's keys begin with: it may only ever answer "absent" for a key the
// table does not hold, and the English table answers through it.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <memory>
#include <string>

#include "prefix_filter.h"

namespace {

using zelvan::PrefixFilter;

bool may_hold(const PrefixFilter &f, const std::string &key) {
  return f.may_hold(key.data(), key.size());
}

void add(PrefixFilter &f, const std::string &key) {
  f.add(key.data(), key.size());
}

TEST(PrefixFilter, HoldsEveryKeyAddedAndRulesOutKeysNoneBeginsWith) {
  auto f = std::make_unique<PrefixFilter>();
  const std::string added[] = {"a", "an", "the", "then", "thousand", "e-mail", "mp3", "x_y"};
  for (const auto &key : added) add(*f, key);
  for (const auto &key : added) EXPECT_TRUE(may_hold(*f, key)) << key;
  struct Case {
    const char *key;
    bool may;
  } cases[] = {
      {"th", false},        // a prefix of keys, but no key itself
      {"thes", false},      // no key begins with these four letters
      {"thought", true},    // begins like thousand: only the table can tell
      {"nguwowif", false},  // nothing begins with ngu
      {"b", false},        {"ann", false}, {"mp4", true},  // digits are one symbol
      {"e+mail", true},                                    // so are all other bytes
      {"E", false},                                        // capitals are other bytes, not letters
  };
  for (const auto &c : cases) EXPECT_EQ(may_hold(*f, c.key), c.may) << c.key;
  f->clear();
  for (const auto &key : added) EXPECT_FALSE(may_hold(*f, key)) << key;
}

TEST(PrefixFilter, EnglishLookupsAgreeWithTheTableThroughAddsAndClears) {
  dict_clear('e');
  const char *words[] = {"data", "date", "an", "i", "thousand"};
  for (const char *w : words) ASSERT_EQ(dict_add('e', w, nullptr, 7), 1);
  for (const char *w : words) {
    EXPECT_EQ(dict_has('e', w), 1) << w;
    EXPECT_EQ(dict_count('e', w), 7u) << w;
  }
  for (const char *w : {"dat", "datum", "a", "tho", "nguwowif", "dddd"}) {
    EXPECT_EQ(dict_has('e', w), 0) << w;
    EXPECT_EQ(dict_count('e', w), 0u) << w;
  }
  dict_clear('e');
  EXPECT_EQ(dict_has('e', "data"), 0);
  ASSERT_EQ(dict_add('e', "nguwowif", "x", 1), 1);  // a key added after the clear is found
  EXPECT_STREQ(dict_val('e', "nguwowif"), "x");
  dict_clear('e');
}

}  // namespace
