/*
 * Checks where splitSentences cuts text for each language. For most languages, a stop followed by
 * white space cuts only before a capital, digit or quote, and the space between pieces is dropped.
 * Full-width stops in zh and ja cut with no space after them. A German abbreviation such as "ca."
 * is joined back to the next piece.
 */
#include "sentences.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

using Sentences = std::vector<std::string>;

struct SplitRow {
  const char *name;
  std::string language, text;
  Sentences expected;
};

void PrintTo(const SplitRow &row, std::ostream *os) {
  *os << row.name;
}

class SplitSentences : public testing::TestWithParam<SplitRow> {};

TEST_P(SplitSentences, CutsLikeTheLanguage) {
  EXPECT_EQ(VupaMTText::splitSentences(GetParam().text, GetParam().language), GetParam().expected);
}

// Thai and Arabic have no capitals, yet a stop then a space still cuts there. "v1.2.Bản" is kept
// whole because no space follows the stops, and in "z. «ja»" the quote does not cut because the
// quoted word is lower case.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitSentences,
    testing::Values(
        SplitRow{"en_lower_case_after_stop_no_cut",
                 "en",
                 "It works. then it stops.",
                 {"It works. then it stops."}},
        SplitRow{
            "en_capital_cuts", "en", "It works.  Then it stops!", {"It works.", "Then it stops!"}},
        SplitRow{"en_digit_cuts", "en", "Step one. 2 more to go?", {"Step one.", "2 more to go?"}},
        SplitRow{"en_quote_before_capital",
                 "en",
                 "He left. \"Bye\" he said.",
                 {"He left.", "\"Bye\" he said."}},
        SplitRow{"vi_accented_capital_cuts",
                 "vi",
                 "Tôi đi học… Ở nhà vui.",
                 {"Tôi đi học…", "Ở nhà vui."}},
        SplitRow{"vi_no_space_no_cut", "vi", "v1.2.Bản mới", {"v1.2.Bản mới"}},
        SplitRow{"zh_full_width_stops", "zh", "你好。我很好！谢谢", {"你好。", "我很好！", "谢谢"}},
        SplitRow{"ja_space_after_stop_dropped",
                 "ja",
                 "こんにちは。 元気ですか？はい",
                 {"こんにちは。", "元気ですか？", "はい"}},
        SplitRow{"th_latin_stop_then_letter", "th", "สวัสดี. ขอบคุณ", {"สวัสดี.", "ขอบคุณ"}},
        SplitRow{"de_abbreviation_merged",
                 "de",
                 "Er kam ca. zehn Minuten später. Dann ging er.",
                 {"Er kam ca. zehn Minuten später.", "Dann ging er."}},
        SplitRow{"de_quoted_lower_case_merged",
                 "de",
                 "Sie sagte z. «ja» dazu.",
                 {"Sie sagte z. «ja» dazu."}},
        SplitRow{"fr_question_then_capital",
                 "fr",
                 "Tu viens? Oui, bien sûr.",
                 {"Tu viens?", "Oui, bien sûr."}},
        SplitRow{"hi_danda_cuts", "hi", "यह ठीक है। वह भी", {"यह ठीक है।", "वह भी"}},
        SplitRow{"ar_question_mark_cuts", "ar", "كيف حالك؟ بخير", {"كيف حالك؟", "بخير"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
