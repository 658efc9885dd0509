/*
 * Checks that resourceFolder picks the first candidate that holds a "data" subfolder, and that
 * resourceFile finds a file through the standard candidates.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

TEST(Resources, TheFirstFolderWithDataWins) {
  testing::TempFolder root;
  fs::create_directories(root.path() / "without");
  fs::create_directories(root.path() / "with" / "data");
  fs::create_directories(root.path() / "empty" / "data");
  const fs::path &r = root.path();
  // "missing" and "without" have no data folder, and "with" wins over "empty" only by coming
  // first.
  EXPECT_EQ(resourceFolder({r / "missing", r / "without", r / "with", r / "empty"}), r / "with");
  EXPECT_EQ(resourceFolder({r / "without"}), std::nullopt);
  EXPECT_EQ(resourceFolder({}), std::nullopt);
}

TEST(Resources, ARunFromTheBuildFolderFindsItsFiles) {
  auto data = resourceFile("data/shorthand.tsv");
  ASSERT_TRUE(data) << "the source tree's resources are a candidate of every build";
  EXPECT_TRUE(fs::is_regular_file(*data));
}

}  // namespace
}  // namespace zelvan
