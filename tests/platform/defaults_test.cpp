/*
 * Tests the `Defaults` settings store. It covers typed getters over JSON values with registered
 * defaults behind them, string lists, and a batch of changes applied and then removed.
 * `SeededDefaults` writes the protected stored document directly, and its persist always reports
 * success, so no file is involved.
 */
#include "platform/defaults.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Json = Defaults::Json;

// Defaults whose stored values start as a given document, as if read from a hand-edited file.
class SeededDefaults final : public Defaults {
 public:
  explicit SeededDefaults(Json stored) { stored_ = std::move(stored); }

 protected:
  // Always reports success, so apply and remove never fail because of storage here.
  bool persist(const Json &) override { return true; }
};

// Each optional is what that getter should read. An empty one means the value reads as missing, so
// the registered default shows through.
struct TypedCase {
  const char *name;
  Json stored;
  std::optional<bool> asBool;
  std::optional<std::int64_t> asInt;
  std::optional<double> asDouble;
  std::optional<std::string> asString;
};

void PrintTo(const TypedCase &c, std::ostream *out) {
  *out << c.name;
}

class DefaultsTyped : public ::testing::TestWithParam<TypedCase> {};

// The registered default of each kind stands behind the stored value: a value of the wrong kind
// reads as missing, so the default shows through.
TEST_P(DefaultsTyped, ReadsAValueOfTheRightKindElseTheRegisteredDefault) {
  const auto &c = GetParam();
  // The same value is stored under four keys so that each getter reads it.
  SeededDefaults defaults({{"b", c.stored}, {"i", c.stored}, {"d", c.stored}, {"s", c.stored}});
  defaults.registerDefaults({{"b", false}, {"i", -1}, {"d", -1.5}, {"s", "default"}});
  EXPECT_EQ(defaults.getBool("b"), c.asBool.value_or(false));
  EXPECT_EQ(defaults.getInt("i"), c.asInt.value_or(-1));
  EXPECT_EQ(defaults.getDouble("d"), c.asDouble.value_or(-1.5));
  EXPECT_EQ(defaults.getString("s"), c.asString.value_or("default"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DefaultsTyped,
    ::testing::Values(
        TypedCase{"True", true, true, {}, {}, {}}, TypedCase{"Integer", 3, true, 3, 3.0, {}},
        TypedCase{"Zero", 0, false, 0, 0.0, {}}, TypedCase{"Fraction", 0.35, true, {}, 0.35, {}},
        TypedCase{"WholeDouble", 2.0, true, 2, 2.0, {}},
        TypedCase{"HugeUnsigned", 18446744073709551615ull, true, {}, 1.8446744073709552e19, {}},
        TypedCase{"Text", "abc", {}, {}, {}, "abc"}, TypedCase{"Null", nullptr, {}, {}, {}, {}},
        TypedCase{"Object", Json{{"x", 1}}, {}, {}, {}, {}}),
    [](const auto &info) { return info.param.name; });

// A list with one non-text item reads as nullopt, the same as a missing key.
TEST(Defaults, StringListsNeedEveryItemToBeText) {
  SeededDefaults defaults({{"good", {"a", "b"}}, {"mixed", {"a", 1}}});
  EXPECT_EQ(defaults.getStringList("good"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(defaults.getStringList("mixed"), std::nullopt);
  EXPECT_EQ(defaults.getStringList("missing"), std::nullopt);
}

TEST(Defaults, SetAndRemoveWithRegisteredDefaults) {
  MemoryDefaults defaults;
  defaults.registerDefaults({{"flag", true}, {"name", "vi"}});
  EXPECT_FALSE(defaults.isStored("flag"));
  EXPECT_TRUE(defaults.apply(Defaults::Changes()
                                 .setBool("flag", false)
                                 .setString("name", "en")
                                 .setStringList("list", {"x"})
                                 .setDouble("delay", 0.6)));
  EXPECT_EQ(defaults.getBool("flag"), false);
  EXPECT_EQ(defaults.getString("name"), "en");
  EXPECT_EQ(defaults.getDouble("delay"), 0.6);
  EXPECT_TRUE(defaults.remove("flag"));
  EXPECT_FALSE(defaults.isStored("flag"));
  // After removal the stored value is gone, and the registered true shows through again.
  EXPECT_EQ(defaults.getBool("flag"), true);  // the registered default again
  // A key with neither a stored value nor a registered default reads as nullopt.
  EXPECT_EQ(defaults.getBool("unknown"), std::nullopt);
}

}  // namespace
}  // namespace zelvan
