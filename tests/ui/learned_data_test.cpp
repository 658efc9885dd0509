// The learned data when no zelvan runs: the window reads and deletes the file zelvan loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/learn.h"
#include "ui/learned_data.h"

namespace zelvan::ui {
namespace {

TEST(LearnedDataWithoutZelvan, CountsAndClearsTheFile) {
  char pattern[] = "/tmp/zelvan-learned-XXXXXX";
  std::filesystem::path folder = mkdtemp(pattern);
  std::filesystem::path file = folder / "user.tsv";
  std::ofstream(file) << "# zelvan learned data v1\np\tvieejt\t3\np\tddi\t2\n";
  VupaLearn::setPath(file);
  auto learned = engineLearnedData();
  EXPECT_EQ(learned->count(), 2);
  EXPECT_TRUE(learned->clear());
  EXPECT_EQ(learned->count(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zelvan::ui
