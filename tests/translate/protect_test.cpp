/*
 * Checks protectTokens, which swaps technical pieces of text for numbered ⟦n⟧ placeholders and
 * appends each piece to the token list. It also checks protectGlossary, which then adds glossary
 * terms from text already shown to be technical. Numbers go on from the list's current length, so
 * a later step never reuses an earlier index.
 */
#include "protect.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using VupaMTText::TokenList;

struct ProtectRow {
  const char *name;
  std::string text, expected;
  TokenList tokens;
};

void PrintTo(const ProtectRow &row, std::ostream *os) {
  *os << row.name;
}

class TokenProtection : public testing::TestWithParam<ProtectRow> {};

TEST_P(TokenProtection, ReplacesEachTokenByItsPlaceholder) {
  TokenList tokens;
  EXPECT_EQ(VupaMTText::protectTokens(GetParam().text, tokens), GetParam().expected);
  EXPECT_EQ(tokens, GetParam().tokens);
}

// Paths need more than one component, file names need a listed extension, and case-based tokens
// need a letter followed by a digit or a capital inside the word. So "/tmp", "report.abc" and
// capitalised words such as "New York" stay as text.
INSTANTIATE_TEST_SUITE_P(
    Rows, TokenProtection,
    testing::Values(
        ProtectRow{"link_then_snake_case",
                   "Xem https://example.com/a?b=1 và biến user_id nhé",
                   "Xem ⟦0⟧ và biến ⟦1⟧ nhé",
                   {"https://example.com/a?b=1", "user_id"}},
        ProtectRow{"back_quoted_code", "Chạy `make -j3 all` đi", "Chạy ⟦0⟧ đi", {"`make -j3 all`"}},
        ProtectRow{"www_address", "vào www.example.org ngay", "vào ⟦0⟧ ngay", {"www.example.org"}},
        ProtectRow{"email",
                   "gửi an.nguyen+x@mail.example.vn nhé",
                   "gửi ⟦0⟧ nhé",
                   {"an.nguyen+x@mail.example.vn"}},
        ProtectRow{
            "windows_path", R"(mở C:\Users\an\notes nhé)", "mở ⟦0⟧ nhé", {R"(C:\Users\an\notes)"}},
        ProtectRow{"unix_path", "sửa ~/src/zelvan/main nhé", "sửa ⟦0⟧ nhé", {"~/src/zelvan/main"}},
        ProtectRow{"single_component_path_kept", "thư mục /tmp trống", "thư mục /tmp trống", {}},
        ProtectRow{"vietnamese_snake_case", "biến tên_người", "biến ⟦0⟧", {"tên_người"}},
        ProtectRow{
            "file_name", "mở README.md và notes.txt", "mở ⟦0⟧ và ⟦1⟧", {"README.md", "notes.txt"}},
        ProtectRow{"unlisted_extension_kept", "file report.abc", "file report.abc", {}},
        ProtectRow{"letters_then_digit", "chip M2 và mp3", "chip ⟦0⟧ và ⟦1⟧", {"M2", "mp3"}},
        ProtectRow{"camel_case", "gọi getValue đi", "gọi ⟦0⟧ đi", {"getValue"}},
        ProtectRow{"pascal_case_inner_capital", "lớp HttpClient", "lớp ⟦0⟧", {"HttpClient"}},
        ProtectRow{"capitalised_words_kept", "New York và Hà Nội", "New York và Hà Nội", {}},
        ProtectRow{"plain_prose_kept", "Tiếng Việt rất hay.", "Tiếng Việt rất hay.", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TokenProtection, NumbersContinueAcrossSteps) {
  TokenList tokens = {"a", "b"};
  // Two tokens are already listed, so user_id gets ⟦2⟧.
  EXPECT_EQ(VupaMTText::protectTokens("x user_id", tokens), "x ⟦2⟧");
  EXPECT_EQ(tokens.back(), "user_id");
}

struct GlossaryRow {
  const char *name;
  TokenList before;  // tokens already protected in the text
  std::string text, expected;
  TokenList added;
};

void PrintTo(const GlossaryRow &row, std::ostream *os) {
  *os << row.name;
}

class GlossarySelection : public testing::TestWithParam<GlossaryRow> {};

TEST_P(GlossarySelection, KeepsTechnicalTermsOnlyInTechnicalText) {
  TokenList tokens = GetParam().before;
  EXPECT_EQ(VupaMTText::protectGlossary(GetParam().text, tokens), GetParam().expected);
  // Only tokens past the starting list are compared, so the before entries themselves are not
  // checked.
  TokenList added(tokens.begin() + std::ptrdiff_t(GetParam().before.size()), tokens.end());
  EXPECT_EQ(added, GetParam().added);
}

// A lone common word such as "build" is kept, but next to "deploy", or after an earlier
// placeholder, terms are protected. The longest term wins in any case, so "Pull Request" is one
// token, and terms inside longer words are left alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, GlossarySelection,
    testing::Values(
        GlossaryRow{"phrase_makes_words_technical",
                    {},
                    "We deploy the build today",
                    "We ⟦0⟧ the ⟦1⟧ today",
                    {"deploy", "build"}},
        GlossaryRow{"common_word_alone_kept", {}, "The build is green", "The build is green", {}},
        GlossaryRow{"earlier_token_makes_words_technical",
                    {"x"},
                    "⟦0⟧ then push",
                    "⟦0⟧ then ⟦1⟧",
                    {"push"}},
        GlossaryRow{"longest_term_first_any_case",
                    {},
                    "Open a Pull Request",
                    "Open a ⟦0⟧",
                    {"Pull Request"}},
        GlossaryRow{
            "terms_inside_words_kept", {}, "the debugger deploys", "the debugger deploys", {}},
        GlossaryRow{"short_upper_term", {}, "the API and UI", "the ⟦0⟧ and ⟦1⟧", {"API", "UI"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
