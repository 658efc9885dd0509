/*
 * Checks the JSON text the helper replies with: how appendJsonString escapes each kind of byte,
 * and the exact shapes of the error, ping, unload and translation replies, each ending in a line
 * feed.
 */
#include "mt/json_reply.h"

#include <gtest/gtest.h>

namespace zelvan::mt {
namespace {

struct EscapeCase {
  const char *name;
  std::string input;
  std::string expected;  // the JSON string, quotes included
  // Lets gtest print a failing case by its name instead of its raw strings.
  friend void PrintTo(const EscapeCase &c, std::ostream *os) { *os << c.name; }
};

class JsonEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscape, WritesTheExpectedBytes) {
  std::string out;
  appendJsonString(out, GetParam().input);
  EXPECT_EQ(out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonEscape,
    ::testing::Values(
        EscapeCase{"Plain", "unknown pair", R"("unknown pair")"}, EscapeCase{"Empty", "", R"("")"},
        EscapeCase{"LineFeed", "a\nb", R"("a\nb")"},
        EscapeCase{"TabAndCarriageReturn", "a\tb\rc", R"("a\u0009b\u000dc")"},
        EscapeCase{"NulAndUnitSeparator", std::string("\0\x1f", 2), R"("\u0000\u001f")"},
        EscapeCase{"QuoteAndBackslash", "say \"a\\b\"", R"("say \"a\\b\"")"},
        EscapeCase{"DeleteIsNotEscaped", "\x7f", "\"\x7f\""},
        EscapeCase{"VietnamesePassesThrough", "chào ở đây", "\"chào ở đây\""},
        EscapeCase{"FourByteSequencePasses", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        EscapeCase{"StrayByteBecomesReplacement", "a\xFFz", "\"a\xEF\xBF\xBDz\""},
        EscapeCase{"TruncatedSequence", "\xE1\xBA", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"OverlongSlash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonReply, ShapesOfTheFixedReplies) {
  EXPECT_EQ(errorReply("bad \"count\""), "{\"ok\":false,\"error\":\"bad \\\"count\\\"\"}\n");
  EXPECT_EQ(pingReply({}), "{\"ok\":true,\"loaded\":[]}\n");
  EXPECT_EQ(pingReply({"en-vi", "vi-en"}), "{\"ok\":true,\"loaded\":[\"en-vi\",\"vi-en\"]}\n");
  EXPECT_EQ(unloadReply(), "{\"ok\":true}\n");
}

// Line breaks inside a text become spaces so each text keeps one body line: "three\r\n" ends in
// two spaces, and the empty text still gives an empty line after the header.
TEST(JsonReply, TranslationKeepsOneLinePerText) {
  EXPECT_EQ(translationReply({"one\ntwo", "", "three\r\n", "bốn"}, 184, 0),
            "{\"ok\":true,\"n\":4,\"ms\":184,\"load_ms\":0}\n"
            "one two\n\nthree  \nbốn\n");
}

}  // namespace
}  // namespace zelvan::mt
