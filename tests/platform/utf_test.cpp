/*
 * Tests the UTF conversion helpers against tables of byte strings. Each text must decode to the
 * expected scalars and count to the expected number of UTF-16 units. It must also survive a round
 * trip through UTF-16 in its well-formed form. A second table checks strict reading of one leading
 * sequence and the search for the first bad byte. Single tests cover appending well-formed text
 * through an ASCII callback, and turning lone surrogates into replacement characters.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

// Bytes, the scalars that lenient decoding must give, and the UTF-16 length. In every row each
// rejected byte becomes one U+FFFD.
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
  // Bad bytes cannot survive a round trip through UTF-16, so the expected text is rebuilt from the
  // scalars rather than taken from the raw input.
  std::string clean = fromScalars(c.scalars);  // well-formed form of the input
  EXPECT_EQ(fromUtf16(toUtf16(c.utf8)), clean);
  EXPECT_EQ(toScalars(clean), c.scalars);
}

// Scalars above U+FFFF take two UTF-16 units, so "a😀b" counts 4, while each U+FFFD takes one. The
// last row requires that a bad lead byte costs only itself and the ASCII after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf,
    ::testing::Values(UtfCase{"Ascii", "ab c", U"ab c", 4},
                      UtfCase{"Vietnamese", "tiếng việt", U"tiếng việt", 10},
                      UtfCase{"Decomposed", "e\u0301", U"e\u0301", 2},
                      UtfCase{"Emoji", "a😀b", U"a😀b", 4},
                      UtfCase{"StrayContinuation", "a\x80z", U"a\uFFFDz", 3},
                      UtfCase{"TruncatedAtEnd", "a\xE1\xBA", U"a\uFFFD\uFFFD", 3},
                      UtfCase{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD", 2},
                      UtfCase{"OverlongThreeBytes", "\xE0\x9F\xBFz", U"\uFFFD\uFFFD\uFFFDz", 4},
                      UtfCase{"EncodedSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3},
                      UtfCase{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
                      UtfCase{"LastScalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", 2},
                      UtfCase{"BadContinuationKeepsNext",
                              "\xE1"
                              "ab",
                              U"\uFFFDab", 3}),
    [](const auto &info) { return info.param.name; });

// Strict reading of the bytes at the start of a text, and the first bad byte of a whole text.
struct SequenceCase {
  // Names the row in test output.
  const char *name;
  std::string bytes;
  // A complete valid leading sequence gives its byte count. Empty input or a sequence cut off at
  // the end gives 0, and bytes that can never be valid give -1.
  int length;                               // utf8SequenceLength
  std::optional<std::size_t> firstInvalid;  // firstInvalidUtf8
};

void PrintTo(const SequenceCase &c, std::ostream *out) {
  *out << c.name;
}

class Utf8Sequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequences, AreReadStrictly) {
  const auto &c = GetParam();
  EXPECT_EQ(utf8SequenceLength(c.bytes), c.length);
  EXPECT_EQ(firstInvalidUtf8(c.bytes), c.firstInvalid);
}

// "việt\n" is 1 + 1 + 3 + 1 + 1 = 7 bytes, so in the last row the first bad byte sits at offset 7.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Sequences,
    ::testing::Values(SequenceCase{"Empty", "", 0, std::nullopt},
                      SequenceCase{"Ascii", "ab", 1, std::nullopt},
                      SequenceCase{"TwoBytes", "\xC3\xA9", 2, std::nullopt},
                      SequenceCase{"ThreeBytes", "\xE1\xBB\x87x", 3, std::nullopt},
                      SequenceCase{"FourBytes", "\xF0\x9F\x98\x80", 4, std::nullopt},
                      SequenceCase{"CutOffAtTheEnd", "\xE1\xBB", 0, 0},
                      SequenceCase{"CutOffLater", "ab\xF0\x9F\x98", 1, 2},
                      SequenceCase{"StrayContinuation", "\x80", -1, 0},
                      SequenceCase{"NoSuchLead", "a\xFF", 1, 1},
                      SequenceCase{"OverlongTwoBytes", "\xC1\xBF", -1, 0},
                      SequenceCase{"OverlongPrefix", "\xE0\x80", -1, 0},
                      SequenceCase{"EncodedSurrogate", "\xED\xA0\x80", -1, 0},
                      SequenceCase{"BeyondUnicode", "\xF4\x90\x80\x80", -1, 0},
                      SequenceCase{"BadThirdByte", "\xE1\xBBz", -1, 0},
                      SequenceCase{"AfterGoodText", "việt\n\xC3(", 1, 7}),
    [](const auto &info) { return info.param.name; });

// ASCII callback: escapes a double quote and copies any other byte unchanged.
void quoteAscii(std::string &out, char c) {
  out += c == '"' ? std::string("\\\"") : std::string(1, c);
}

// ASCII goes through the callback, valid multi-byte text is copied as is, and each of the three
// bad bytes becomes one U+FFFD; the emoji after them must come through intact.
TEST(Utf, WellFormedTextPassesAndEveryBadByteIsReplaced) {
  std::string out;
  appendWellFormedUtf8(out, "a\"ệ\xE1\xBB\xFF😀", quoteAscii);
  EXPECT_EQ(out, "a\\\"ệ\uFFFD\uFFFD\uFFFD😀");
}

// A high surrogate at the end, and a low surrogate with no high one before it, each turn into one
// U+FFFD while the neighbouring ASCII is kept.
TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(fromUtf16(u"a\xD83D"), "a\uFFFD");
  EXPECT_EQ(fromUtf16(std::u16string{0xDE00, u'b'}), "\uFFFDb");
}

}  // namespace
}  // namespace zelvan
