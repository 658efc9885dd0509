/*
 * Checks that loading dictionaries returns -1 and logs the reason when no resource path is given
 * or when `<path>/data` holds no dictionary, and that the resource folder that is found loads a
 * positive number of entries and logs where they came from.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/engine.h"
#include "platform/log.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  // Creates an `empty/data` folder with nothing in it, so the second case fails at the dictionary
  // search rather than at a missing folder. The destructor removes the whole tree again.
  ResourcesTest() { fs::create_directories(root / "empty" / "data"); }
  ~ResourcesTest() override { fs::remove_all(root); }
  fs::path root = fs::path(::testing::TempDir()) / "zelvan-resources-test";
};

TEST_F(ResourcesTest, LoadingReportsWhatItFound) {
  LogCapture log;
  EXPECT_EQ(VupaEngine::loadData(std::nullopt), -1);
  EXPECT_TRUE(log.contains("zelvan: no resource path, dictionaries not loaded"));
  EXPECT_EQ(VupaEngine::loadData(root / "empty"), -1);
  EXPECT_TRUE(log.contains("zelvan: no dictionary found in " + (root / "empty" / "data").string()));
  auto found = resourceFolder();
  ASSERT_TRUE(found) << "the source tree's resources are a candidate of every build";
  EXPECT_GT(VupaEngine::loadData(found), 0);
  EXPECT_TRUE(log.contains(" dictionary entries from " + (*found / "data").string()));
}

}  // namespace
}  // namespace zelvan
