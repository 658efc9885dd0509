// The texts the windows compose from values.
#include <gtest/gtest.h>

#include "ui/texts.h"

namespace zelvan::ui::texts {
namespace {

using Check = VupaUpdateState::Check;

// 0.35 keeps both decimals, so the label is not cut to one decimal.
TEST(Texts, DelayLabelsUseADecimalComma) {
  EXPECT_EQ(delayLabel(0.2), "0,2 s");
  EXPECT_EQ(delayLabel(0.35), "0,35 s");
  EXPECT_EQ(delayLabel(0.6), "0,6 s");
}

// Two spaces separate the count from the word. 1234 shows no thousands separator.
TEST(Texts, LearnedLineHasTwoSpacesAfterTheCount) {
  EXPECT_EQ(learnedLine(0), "0  mục, chỉ lưu trên máy này");
  EXPECT_EQ(learnedLine(1234), "1234  mục, chỉ lưu trên máy này");
}

// A message from the window wins over the check state. A newer version keeps the plain line
// because the update box carries the news. Same and older both read as latest, and a failure puts
// its reason in parentheses.
TEST(Texts, UpdateLineFollowsTheCheckUnlessTheWindowHasAMessage) {
  struct Case {
    VupaUpdateState state;
    std::optional<std::string> message;
    std::string line;
  };
  const Case cases[] = {
      {{Check::none, "", "", ""}, std::nullopt, "Đang dùng zelvan 0.1.0"},
      {{Check::checking, "", "", ""}, std::nullopt, "Đang kiểm tra…"},
      {{Check::newer, "0.2.0", "", ""}, std::nullopt, "Đang dùng zelvan 0.1.0"},
      {{Check::same, "", "", ""}, std::nullopt, "Đang dùng zelvan 0.1.0: đây là bản mới nhất"},
      {{Check::older, "", "", ""}, std::nullopt, "Đang dùng zelvan 0.1.0: đây là bản mới nhất"},
      {{Check::failed, "", "", "mất mạng"},
       std::nullopt,
       "Chưa kiểm tra được (mất mạng). Thử lại sau."},
      {{Check::newer, "0.2.0", "", ""}, "Đang tải bản mới…", "Đang tải bản mới…"},
  };
  for (const Case &c : cases) EXPECT_EQ(updateLine(c.state, "0.1.0", c.message), c.line);
}

TEST(Texts, InstallerFailuresSayWhichButtonRetries) {
  EXPECT_EQ(voiceFailure("hết chỗ"), "Cài chưa được: hết chỗ. Bấm «Cài giọng nói» để thử lại.");
  EXPECT_EQ(mtFailure("hết chỗ"), "Cài chưa được: hết chỗ. Bấm «Cài bản dịch» để thử lại.");
}

// 12,345,678,901 bytes gives 12.3, so a GB here is 10^9 bytes; 2^30 would give 11.5. With 0 bytes
// free the text starts with the prompt to turn downloads on.
TEST(Texts, FreeSpaceInGigabytesWithOneDecimal) {
  EXPECT_TRUE(freeSpaceText(12'345'678'901).ends_with("Ổ đĩa còn trống 12.3 GB."));
  EXPECT_TRUE(freeSpaceText(0).starts_with("Bật để tải về: dịch với tiếng Việt và tiếng Anh"));
}

// vi and fr share the Latn script but get colours 1 and 6, so the code can decide the colour and
// not only the script.
TEST(Texts, ChipColourByScript) {
  struct Case {
    const char *code, *script;
    int colour;
  };
  const Case cases[] = {{"vi", "Latn", 1}, {"fr", "Latn", 6}, {"zh", "Hans", 5}, {"ja", "Jpan", 5},
                        {"ko", "Hang", 5}, {"ru", "Cyrl", 3}, {"ar", "Arab", 4}, {"he", "Hebr", 4},
                        {"th", "Thai", 2}, {"hi", "Deva", 2}};
  for (const Case &c : cases) EXPECT_EQ(chipColour(c.code, c.script), c.colour) << c.code;
}

TEST(Texts, SpaceRefusalNeedsTheDownloadPlus500MB) {
  // 1,000 MB free is less than 600 + 500.
  EXPECT_EQ(spaceRefusal(600, 1'000'000'000), "Không đủ chỗ: cần khoảng 1100 MB, còn 1000 MB");
  // Exactly 1,100,000,000 bytes is enough for 600 + 500 MB. One byte less is refused and shows
  // 1099 MB, so free space is shown in whole MB of 10^6 bytes, rounded down.
  EXPECT_EQ(spaceRefusal(600, 1'100'000'000), std::nullopt);
  EXPECT_EQ(spaceRefusal(600, 1'099'999'999), "Không đủ chỗ: cần khoảng 1100 MB, còn 1099 MB");
}

// A size hint marks an installed language. A job that is not running waits whatever its kind. A
// running removal says it is removing, and a running add shows its own status text.
TEST(Texts, LanguageHints) {
  using Kind = VupaLanguageJobs::Kind;
  EXPECT_EQ(sizeHint(true, 612), "Đã cài · khoảng 612 MB");
  EXPECT_EQ(sizeHint(false, 612), "khoảng 612 MB");
  EXPECT_EQ(jobHint({Kind::add, false, "", 0}), "Đang chờ…");
  EXPECT_EQ(jobHint({Kind::remove, false, "", 0}), "Đang chờ…");
  EXPECT_EQ(jobHint({Kind::remove, true, "", 0}), "Đang gỡ…");
  EXPECT_EQ(jobHint({Kind::add, true, "Đang tải 2/5 · 45 %…", 0.4}), "Đang tải 2/5 · 45 %…");
}

}  // namespace
}  // namespace zelvan::ui::texts
