#include "platform/utf.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

struct UtfCase {
  const char *name;
  std::string utf8;
  std::u32string scalars;
  std::int64_t utf16Units;
};

void PrintTo(const UtfCase &c, std::ostream *out) {
  *out << c.name;
}

class Utf : public ::testing::TestWithParam<UtfCase> {};

TEST_P(Utf, DecodesCountsAndRoundTrips) {
  const auto &c = GetParam();
  EXPECT_EQ(toScalars(c.utf8), c.scalars);
  EXPECT_EQ(utf16Length(c.utf8), c.utf16Units);
  EXPECT_EQ(static_cast<std::int64_t>(toUtf16(c.utf8).size()), c.utf16Units);
  std::string clean = fromScalars(c.scalars);  // well-formed form of the input
  EXPECT_EQ(fromUtf16(toUtf16(c.utf8)), clean);
  EXPECT_EQ(toScalars(clean), c.scalars);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf,
    ::testing::Values(UtfCase{"Ascii", "ab c", U"ab c", 4},
                      UtfCase{"Vietnamese", "tiếng việt", U"tiếng việt", 10},
                      UtfCase{"Decomposed", "e\u0301", U"e\u0301", 2},
                      UtfCase{"Emoji", "a😀b", U"a😀b", 4},
                      UtfCase{"StrayContinuation", "a\x80z", U"a\uFFFDz", 3},
                      UtfCase{"TruncatedAtEnd", "a\xE1\xBA", U"a\uFFFD\uFFFD", 3},
                      UtfCase{"Overlong", "\xC0\xAF", U"\uFFFD", 1},
                      UtfCase{"EncodedSurrogate", "\xED\xA0\x80", U"\uFFFD", 1},
                      UtfCase{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD", 1},
                      UtfCase{"BadContinuationKeepsNext",
                              "\xE1"
                              "ab",
                              U"\uFFFDab", 3}),
    [](const auto &info) { return info.param.name; });

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(fromUtf16(u"a\xD83D"), "a\uFFFD");
  EXPECT_EQ(fromUtf16(std::u16string{0xDE00, u'b'}), "\uFFFDb");
}

}  // namespace
}  // namespace zelvan
