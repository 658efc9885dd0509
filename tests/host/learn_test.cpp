#include "host/learn.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "session_fixture.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

unsigned mode(const fs::path &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

using LearnTest = SessionTest;

TEST_F(LearnTest, FirstChangeSavesAtOnceIntoFilesOfTheUserAlone) {
  EXPECT_LT(VupaLearn::load(), 0);  // no file yet: nothing to say
  VupaLearn::noteChange();
  ASSERT_TRUE(fs::exists(VupaLearn::path()));
  EXPECT_EQ(mode(VupaLearn::path().parent_path()), 0700u);
  EXPECT_EQ(mode(VupaLearn::path()), 0600u);
}

TEST_F(LearnTest, SavesAtMostEveryThirtySeconds) {
  VupaLearn::noteChange();
  fs::remove(VupaLearn::path());
  loop->advance(10s);
  VupaLearn::noteChange();
  EXPECT_FALSE(fs::exists(VupaLearn::path()));
  loop->advance(20s);
  VupaLearn::noteChange();
  EXPECT_TRUE(fs::exists(VupaLearn::path()));
}

TEST_F(LearnTest, ClearForgetsEverythingInMemoryAndOnDisk) {
  type(controller, field, "tieengs vieetj ");
  VupaLearn::noteChange();
  std::ofstream(VupaLearn::path().string() + ".tmp") << "partial";
  VupaLearn::clear();
  EXPECT_EQ(VupaLearn::count(), 0);
  EXPECT_FALSE(fs::exists(VupaLearn::path()));
  EXPECT_FALSE(fs::exists(VupaLearn::path().string() + ".tmp"));
  EXPECT_TRUE(VupaLearn::saveNow()) << "nothing changed since";
  EXPECT_FALSE(fs::exists(VupaLearn::path()));
}

TEST_F(LearnTest, AFolderThatCannotBeMadeIsReportedAndRetried) {
  fs::create_directories(learnFolder);
  std::ofstream(learnFolder / "blocker") << "a file where the folder should be";
  VupaLearn::setPath(learnFolder / "blocker" / "zelvan" / "user.tsv");
  LogCapture log;
  VupaLearn::noteChange();
  EXPECT_TRUE(log.contains("zelvan: cannot make " + (learnFolder / "blocker" / "zelvan").string()));
  fs::remove(learnFolder / "blocker");
  EXPECT_TRUE(VupaLearn::saveNow()) << "still to be saved";
  EXPECT_TRUE(fs::exists(VupaLearn::path()));
}

// Keys count as learning only while learning is possible; deactivation saves.
TEST_F(LearnTest, SessionsNoteKeysOnlyWhileLearningIsPossible) {
  field.setSecure(true);
  type(controller, field, "mootj ");
  controller.deactivateServer(&field);
  EXPECT_FALSE(fs::exists(VupaLearn::path())) << "a password field teaches nothing";
  field.setSecure(false);
  controller.activateServer(&field);
  type(controller, field, "hai ");
  EXPECT_TRUE(fs::exists(VupaLearn::path()));
  fs::remove(VupaLearn::path());
  type(controller, field, "ba ");
  EXPECT_FALSE(fs::exists(VupaLearn::path()));
  controller.deactivateServer(&field);
  EXPECT_TRUE(fs::exists(VupaLearn::path()));
}

}  // namespace
}  // namespace zelvan
