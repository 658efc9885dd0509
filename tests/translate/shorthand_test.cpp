#include "shorthand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Shorthand, ParsesAbbreviationsSkippingCommentsAndBadLines) {
  auto table = VupaMTText::parseShorthand(
      "# abbreviation\texpansion\nko\tkhông\nno tab here\ndc\tđược\textra\n\nko\tkhông có\nvn\t");
  EXPECT_EQ(table, (VupaMTText::ShorthandTable{{"ko", "không có"}, {"dc", "được"}, {"vn", ""}}));
}

TEST(Shorthand, UnreadableFileGivesEmptyTable) {
  EXPECT_TRUE(VupaMTText::readShorthand("/nonexistent/shorthand.tsv").empty());
  auto file = std::filesystem::temp_directory_path() / "zelvan_shorthand_test.tsv";
  std::ofstream(file) << "ko\tkhông\r\n";
  EXPECT_EQ(VupaMTText::readShorthand(file).at("ko"), "không\r");
  std::filesystem::remove(file);
}

}  // namespace
