/*
 * Runs parseOptions over command lines and compares either its error text or the parsed models
 * folder, thread count and pool limit.
 */
#include "mt/options.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace zelvan::mt {
namespace {

struct OptionsCase {
  const char *name;
  std::vector<std::string_view> args;
  std::string_view error;  // empty when the options are valid
  // Written as {modelsDir, threads, maxLoaded}; left default when an error is expected.
  Options expected;
  friend void PrintTo(const OptionsCase &c, std::ostream *os) { *os << c.name; }
};

class ParseOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseOptions, ReadsArgumentsLeftToRight) {
  const OptionsCase &c = GetParam();
  const ParsedOptions parsed = parseOptions(c.args);
  EXPECT_EQ(parsed.error, c.error);
  // Options come back exactly when no error is expected.
  ASSERT_EQ(parsed.options.has_value(), c.error.empty());
  if (!parsed.options) return;
  EXPECT_EQ(parsed.options->modelsDir, c.expected.modelsDir);
  EXPECT_EQ(parsed.options->threads, c.expected.threads);
  EXPECT_EQ(parsed.options->maxLoaded, c.expected.maxLoaded);
}

// Defaults are 2 threads and 3 loaded pairs. Numbers parse like atoi, so " +7x" gives 7 and "abc"
// gives 0, and anything below 1 becomes 1. An overflowing value is clamped to INT_MAX. The last
// case shows that a usage error outranks a missing --models.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ParseOptions,
    ::testing::Values(
        OptionsCase{"Defaults", {"--models", "m"}, {}, {"m", 2, 3}},
        OptionsCase{"AsTheClientStartsIt",
                    {"--models", "/r", "--threads", "4", "--max-loaded", "64"},
                    {},
                    {"/r", 4, 64}},
        OptionsCase{"LaterModelsWins", {"--models", "a", "--models", "b"}, {}, {"b", 2, 3}},
        OptionsCase{"ZeroAndNegativeBecomeOne",
                    {"--threads", "0", "--max-loaded", "-5", "--models", "m"},
                    {},
                    {"m", 1, 1}},
        OptionsCase{"AtoiRules",
                    {"--models", "m", "--threads", " +7x", "--max-loaded", "abc"},
                    {},
                    {"m", 7, 1}},
        OptionsCase{"HugeValueIsClamped",
                    {"--models", "m", "--threads", "99999999999999999999999"},
                    {},
                    {"m", static_cast<unsigned>(INT_MAX), 3}},
        OptionsCase{"NoArguments", {}, kModelsRequired, {}},
        OptionsCase{"EmptyModels", {"--models", ""}, kModelsRequired, {}},
        OptionsCase{"ThreadsWithoutValue", {"--models", "m", "--threads"}, kUsage, {}},
        OptionsCase{"ModelsWithoutValue", {"--models"}, kUsage, {}},
        OptionsCase{"UnknownArgument", {"--models", "m", "-v"}, kUsage, {}},
        OptionsCase{"UsageBeforeMissingModels", {"--verbose"}, kUsage, {}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::mt
