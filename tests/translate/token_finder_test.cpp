#include "token_finder.h"

#include <gtest/gtest.h>

#include "combined_tokens.h"

namespace zelvan {
namespace {

// Texts where one token ends inside the run of characters another kind starts with, where kinds
// meet at the same place, and long runs; the finder must agree with the combined pattern.
class TokenFinder : public ::testing::TestWithParam<std::string> {};

TEST_P(TokenFinder, FindsWhatTheCombinedPatternFinds) {
  icu::UnicodeString text = VupaMTText::fromUtf8(GetParam());
  EXPECT_EQ(testing::tokensByFinder(text), testing::tokensByCombinedPattern(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenFinder,
    ::testing::Values("a@b.c-d@e.fg", "x@y.zhttp://x@y.zhttp://q", "-a_b.txt", "x_y-z.md",
                      R"(C:\foo\bar@x.com)", "/a/b+c@d.ef", "a1-b.c and b2-c.txt", "ab-cd-ef.txt",
                      "--a.txt", "---.txt", "a.txt.b@c.de", "`a`b@c.de", "www.x.y@z.com",
                      "fooBar-baz.json", "HttpClient-v2.py", "Ab1-cd.md", "tên-tệp_mới.txt",
                      "𝐀𝐛𝐜-x1.txt và 𝐀𝐁@𝐂.𝐃", "~/a/b-c.sh", "/x/y/z.md@a.b", "a_b_c-d_e.txt",
                      std::string(300, 'a') + "-x.c", std::string(300, '-') + "b.h"));

}  // namespace
}  // namespace zelvan
