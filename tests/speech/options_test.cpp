/*
 * Table-driven tests of parseOptions. Each case either expects the usage result, meaning no
 * options, or lists every field it expects. The cases show these rules. --lib and --model both
 * need values. Unknown words are skipped. A repeated option keeps its last value. --threads stays
 * at 2 unless it starts with a positive number, of which only the leading digits count. --once
 * takes every later argument as a file name, options included. So --once placed before --model
 * leaves the model unset and yields usage.
 */
#include "speech/options.h"

#include <gtest/gtest.h>

namespace zelvan::speech {
namespace {

// When usage is true, the remaining fields are placeholders and are never compared.
struct OptionsCase {
  const char *name;
  std::vector<std::string> args;
  bool usage;
  std::string lib;
  std::string model;
  int threads;
  bool once;
  std::vector<std::string> files;
};
void PrintTo(const OptionsCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(SpeechOptions, ScanLeftToRight) {
  const OptionsCase &c = GetParam();
  const auto options = parseOptions(c.args);
  // An empty result must occur exactly when usage is expected.
  ASSERT_EQ(!options, c.usage);
  // Without options there are no fields to compare.
  if (!options) return;
  EXPECT_EQ(options->libDir, c.lib);
  EXPECT_EQ(options->modelDir, c.model);
  EXPECT_EQ(options->threads, c.threads);
  EXPECT_EQ(options->once, c.once);
  EXPECT_EQ(options->files, c.files);
}

using V = std::vector<std::string>;
// The cases show "3x" read as 3, while "0", "-3" and "many" fall back to the default of 2. Files
// stay empty unless --once is given, and "--lib" after --once is kept as a file name. The lambda
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechOptions,
    testing::Values(
        OptionsCase{"no_arguments", {}, true, "", "", 0, false, {}},
        OptionsCase{"model_missing", {"--lib", "L"}, true, "", "", 0, false, {}},
        OptionsCase{"lib_without_value", {"--model", "M", "--lib"}, true, "", "", 0, false, {}},
        OptionsCase{"server", {"--lib", "L", "--model", "M"}, false, "L", "M", 2, false, {}},
        OptionsCase{"threads_and_unknowns",
                    {"-v", "--threads", "6", "--lib", "L", "x", "--model", "M"},
                    false,
                    "L",
                    "M",
                    6,
                    false,
                    {}},
        OptionsCase{"later_wins",
                    {"--lib", "A", "--model", "M", "--lib", "B"},
                    false,
                    "B",
                    "M",
                    2,
                    false,
                    {}},
        OptionsCase{"threads_zero",
                    {"--lib", "L", "--model", "M", "--threads", "0"},
                    false,
                    "L",
                    "M",
                    2,
                    false,
                    {}},
        OptionsCase{"threads_negative",
                    {"--lib", "L", "--model", "M", "--threads", "-3"},
                    false,
                    "L",
                    "M",
                    2,
                    false,
                    {}},
        OptionsCase{"threads_no_number",
                    {"--lib", "L", "--model", "M", "--threads", "many"},
                    false,
                    "L",
                    "M",
                    2,
                    false,
                    {}},
        OptionsCase{"threads_leading_digits",
                    {"--lib", "L", "--model", "M", "--threads", "3x"},
                    false,
                    "L",
                    "M",
                    3,
                    false,
                    {}},
        OptionsCase{"once_takes_the_rest",
                    {"--lib", "L", "--model", "M", "--once", "a.wav", "--lib", "b.wav"},
                    false,
                    "L",
                    "M",
                    2,
                    true,
                    V{"a.wav", "--lib", "b.wav"}},
        OptionsCase{"once_without_files",
                    {"--lib", "L", "--model", "M", "--once"},
                    false,
                    "L",
                    "M",
                    2,
                    true,
                    {}},
        OptionsCase{"once_before_model",
                    {"--lib", "L", "--once", "--model", "M"},
                    true,
                    "",
                    "",
                    0,
                    false,
                    {}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::speech
