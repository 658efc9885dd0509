/*
 * Checks that unicodePattern rewrites the ASCII word classes \w, \W, \b and [^\W\d_] into Unicode
 * property classes, leaving other escapes and an escaped backslash alone. Pattern::compile must
 * then match Vietnamese letters as word characters, and escapePattern must quote every
 * metacharacter so a text matches only itself.
 */
#include "patterns.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using VupaMTText::Pattern;

struct RewriteRow {
  const char *name;
  std::string pattern, expected;
};

void PrintTo(const RewriteRow &row, std::ostream *os) {
  *os << row.name;
}

class PatternDialect : public testing::TestWithParam<RewriteRow> {};

TEST_P(PatternDialect, RewritesWordClasses) {
  EXPECT_EQ(VupaMTText::unicodePattern(GetParam().pattern), GetParam().expected);
}

// Inside brackets \b means backspace and is kept; outside, it becomes a lookaround test for a
// change between word and non-word characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, PatternDialect,
    testing::Values(
        RewriteRow{"word_outside_brackets", R"(\w+)", R"([\p{L}\p{N}_]+)"},
        RewriteRow{"word_inside_brackets", R"([\w.-])", R"([\p{L}\p{N}_.-])"},
        RewriteRow{"non_word_anywhere", R"(\W[\W])", R"([^\p{L}\p{N}_][[^\p{L}\p{N}_]])"},
        RewriteRow{"letters_class", R"([^\W\d_]+)", R"([\p{L}\p{Nl}\p{No}]+)"},
        RewriteRow{"boundary_inside_brackets_kept", R"([\b])", R"([\b])"},
        RewriteRow{"escaped_backslash_then_w", R"(\\w)", R"(\\w)"},
        RewriteRow{"other_escapes_kept", R"(\d\S\.)", R"(\d\S\.)"},
        RewriteRow{
            "boundary_outside", R"(\bx)",
            R"((?:(?<=[\p{L}\p{N}_])(?![\p{L}\p{N}_])|(?<![\p{L}\p{N}_])(?=[\p{L}\p{N}_]))x)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PatternDialect, WordBoundariesSeeVietnameseLetters) {
  Pattern word = Pattern::compile(R"(\bvi\b)");
  // ệ is a word letter, so there is no boundary after "vi" in "việt".
  EXPECT_FALSE(word.foundIn(VupaMTText::fromUtf8("việt")));
  EXPECT_TRUE(word.foundIn(VupaMTText::fromUtf8("tiếng vi nhé")));
  Pattern letters = Pattern::compile(R"(^[^\W\d_]+$)");
  EXPECT_TRUE(letters.foundIn(VupaMTText::fromUtf8("Đường")));
  EXPECT_FALSE(letters.foundIn(VupaMTText::fromUtf8("a_b")));
}

TEST(PatternDialect, EscapedTextMatchesItself) {
  std::string literal = R"(f(x)[0]+a.b*c?^$|{1}\)";
  Pattern exact = Pattern::compile("^" + VupaMTText::escapePattern(literal) + "$");
  EXPECT_TRUE(exact.foundIn(VupaMTText::fromUtf8(literal)));
  // Replacing '.' by 'X' must fail, showing the dot was escaped.
  EXPECT_FALSE(exact.foundIn(VupaMTText::fromUtf8("f(x)[0]+aXb*c?^$|{1}\\")));
}

}  // namespace
}  // namespace zelvan
