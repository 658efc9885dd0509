#include "host/learn.h"
#include "host/learn_clears.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/log.h"
#include "session_fixture.h"
#include "vupa_internal.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

unsigned mode(const fs::path &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

std::string contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LearnTest : public SessionTest {
 protected:
  // Runs what the keys posted to the main loop, then waits for the saves they queued.
  void settle() {
    loop->runUntilIdle();
    VupaLearn::waitForSaves();
  }
  bool saved() { return fs::exists(VupaLearn::path()); }
  // A word typed and the focus moved away: the save that makes is let finish, and the file is
  // removed, so that whether the next save happens shows.
  void savedAtAFocusOutThenRemoved() {
    type(controller, field, "hai ");
    controller.deactivateServer(&field);
    settle();
    ASSERT_TRUE(saved());
    fs::remove(VupaLearn::path());
  }
  static int linesWith(const LogCapture &log, const std::string &text) {
    int n = 0;
    for (const std::string &line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(LearnTest, FirstChangeSavesAtOnceIntoFilesOfTheUserAlone) {
  EXPECT_LT(VupaLearn::load(), 0);  // no file yet: nothing to say
  VupaLearn::noteChange();
  settle();
  ASSERT_TRUE(saved());
  EXPECT_EQ(mode(VupaLearn::path().parent_path()), 0700u);
  EXPECT_EQ(mode(VupaLearn::path()), 0600u);
}

// The key that makes the save due only posts it: the copy of the tables is taken on the main
// loop after the key, and the file is written on the save queue.
TEST_F(LearnTest, TheKeyThatMakesASaveDueDoesNotWrite) {
  dict_add(kTablePersonal, "trước", nullptr, 1);
  VupaLearn::noteChange();
  VupaLearn::waitForSaves();
  EXPECT_FALSE(saved());
  EXPECT_EQ(loop->pending(), 1u);
  loop->runUntilIdle();
  dict_add(kTablePersonal, "sau", nullptr, 1);  // after the copy: for the next save
  VupaLearn::waitForSaves();
  EXPECT_NE(contents(VupaLearn::path()).find("p\ttrước\t1\n"), std::string::npos);
  EXPECT_EQ(contents(VupaLearn::path()).find("sau"), std::string::npos);
}

TEST_F(LearnTest, SavesAtMostEveryThirtySeconds) {
  VupaLearn::noteChange();
  settle();
  fs::remove(VupaLearn::path());
  loop->advance(10s);
  VupaLearn::noteChange();
  settle();
  EXPECT_FALSE(saved());
  loop->advance(20s);
  VupaLearn::noteChange();
  settle();
  EXPECT_TRUE(saved());
}

TEST_F(LearnTest, ClearForgetsEverythingInMemoryAndOnDisk) {
  type(controller, field, "tieengs vieetj ");
  settle();
  std::ofstream(VupaLearn::path().string() + ".tmp") << "partial";
  VupaLearn::clear();
  EXPECT_EQ(VupaLearn::count(), 0);
  EXPECT_FALSE(saved());
  EXPECT_FALSE(fs::exists(VupaLearn::path().string() + ".tmp"));
  EXPECT_TRUE(VupaLearn::saveNow()) << "nothing changed since";
  EXPECT_FALSE(saved());
}

// Saves merge into the file, but what was cleared stays cleared: neither a save queued before
// the clear nor one posted before it brings the old entries back.
TEST_F(LearnTest, ClearedEntriesAreNotMergedBack) {
  dict_add(kTablePersonal, "cũ", nullptr, 3);
  ASSERT_TRUE(VupaLearn::saveNow());
  loop->advance(VupaLearn::kInterval);
  VupaLearn::noteChange();
  loop->runUntilIdle();  // a save of the old entries is queued
  VupaLearn::clear();
  EXPECT_FALSE(saved());
  dict_add(kTablePersonal, "cũ", nullptr, 3);
  loop->advance(VupaLearn::kInterval);
  VupaLearn::noteChange();  // a save of them is posted, not yet taken
  VupaLearn::clear();
  dict_add(kTablePersonal, "mới", nullptr, 1);
  VupaLearn::noteChange();
  settle();
  ASSERT_TRUE(VupaLearn::saveNow());
  EXPECT_EQ(contents(VupaLearn::path()), "# zelvan learned data v1\np\tmới\t1\n");
}

// Another process that cleared the file marks the clear beside it: a save here then forgets this
// process's older entries instead of merging them back, and learning goes on from there.
TEST_F(LearnTest, AClearByAnotherProcessIsNotUndoneBySavesHere) {
  EXPECT_LT(VupaLearn::load(), 0);
  dict_add(kTablePersonal, "cũ", nullptr, 3);
  ASSERT_TRUE(VupaLearn::saveNow());
  ASSERT_FALSE(VupaLearn::markClear(VupaLearn::path()).empty());  // what the other process does
  fs::remove(VupaLearn::path());
  LogCapture log;
  loop->advance(VupaLearn::kInterval);
  VupaLearn::noteChange();
  settle();
  loop->runUntilIdle();
  EXPECT_FALSE(saved());
  EXPECT_EQ(VupaLearn::count(), 0);
  EXPECT_EQ(linesWith(log, "cleared by another process"), 1);
  dict_add(kTablePersonal, "mới", nullptr, 1);
  VupaLearn::noteChange();
  ASSERT_TRUE(VupaLearn::saveNow());
  EXPECT_EQ(contents(VupaLearn::path()), "# zelvan learned data v1\np\tmới\t1\n");
}

// What another process saved meanwhile is kept.
TEST_F(LearnTest, ASaveKeepsWhatAnotherProcessSaved) {
  dict_add(kTablePersonal, "của tôi", nullptr, 2);
  VupaLearn::noteChange();
  ASSERT_TRUE(VupaLearn::saveNow());
  std::ofstream(VupaLearn::path(), std::ios::app) << "o\tas\tv\t4\n";
  dict_add(kTablePersonal, "của tôi", nullptr, 1);
  VupaLearn::noteChange();
  ASSERT_TRUE(VupaLearn::saveNow());
  EXPECT_EQ(contents(VupaLearn::path()), "# zelvan learned data v1\no\tas\tv\t4\np\tcủa tôi\t3\n");
}

TEST_F(LearnTest, AFolderThatCannotBeMadeIsReportedOnceAndRetried) {
  fs::create_directories(learnFolder);
  std::ofstream(learnFolder / "blocker") << "a file where the folder should be";
  VupaLearn::setPath(learnFolder / "blocker" / "zelvan" / "user.tsv");
  LogCapture log;
  for (int key = 0; key < 200; ++key) {
    VupaLearn::noteChange();
    settle();
    loop->advance(1s);
  }
  EXPECT_EQ(linesWith(log, "zelvan: cannot make " + (learnFolder / "blocker" / "zelvan").string()),
            1);
  EXPECT_EQ(log.lines().size(), 1u);
  fs::remove(learnFolder / "blocker");
  EXPECT_TRUE(VupaLearn::saveNow()) << "still to be saved";
  EXPECT_TRUE(saved());
}

// A file that is not learned data this version can keep up to date is moved aside whole, with
// one line that says why; the learned data is then saved under the usual name.
struct UnusableCase {
  const char *name;
  std::function<void(const fs::path &)> make;
  const char *reason;
};

const UnusableCase kUnusable[] = {
    {"random_bytes",
     [](const fs::path &p) { std::ofstream(p) << std::string("\x9a\x01\xff\n\t\x02", 6); },
     "is not a learned-data file"},
    {"newer_version",
     [](const fs::path &p) { std::ofstream(p) << "# zelvan learned data v2\nq\tnew\n"; },
     "was written by a newer version"},
    {"link_to_a_device", [](const fs::path &p) { fs::create_symlink("/dev/null", p); },
     "is not a regular file"},
    {"link_to_itself", [](const fs::path &p) { fs::create_symlink(p.filename(), p); },
     "cannot be read"},
};

class UnusableFiles : public LearnTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFiles, AreMovedAsideWholeAndLoggedOnce) {
  fs::create_directories(VupaLearn::path().parent_path());
  GetParam().make(VupaLearn::path());
  const fs::file_status before = fs::symlink_status(VupaLearn::path());
  const std::string bytes = fs::is_symlink(before) ? "" : contents(VupaLearn::path());
  LogCapture log;
  VupaLearn::load();
  dict_add(kTablePersonal, "mới", nullptr, 1);
  VupaLearn::noteChange();
  settle();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(GetParam().reason), std::string::npos) << log.lines()[0];
  std::vector<fs::path> aside;
  for (const auto &entry : fs::directory_iterator(VupaLearn::path().parent_path())) {
    if (entry.path().filename().string().starts_with("user.tsv.bad-")) aside.push_back(entry);
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(log.lines()[0].find("moved to " + aside[0].string()), std::string::npos);
  EXPECT_EQ(fs::symlink_status(aside[0]).type(), before.type());
  if (!fs::is_symlink(before)) {
    EXPECT_EQ(contents(aside[0]), bytes);
  }
  EXPECT_EQ(contents(VupaLearn::path()), "# zelvan learned data v1\np\tmới\t1\n");
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableFiles, ::testing::ValuesIn(kUnusable),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys count as learning only while learning is possible; deactivation saves.
TEST_F(LearnTest, SessionsNoteKeysOnlyWhileLearningIsPossible) {
  field.setSecure(true);
  type(controller, field, "mootj ");
  controller.deactivateServer(&field);
  settle();
  EXPECT_FALSE(saved()) << "a password field teaches nothing";
  field.setSecure(false);
  controller.activateServer(&field);
  type(controller, field, "hai ");
  settle();
  EXPECT_TRUE(saved());
  fs::remove(VupaLearn::path());
  type(controller, field, "ba ");
  settle();
  EXPECT_FALSE(saved());
  controller.deactivateServer(&field);
  settle();
  EXPECT_TRUE(saved());
}

// The focus out takes the copy of the learned tables and leaves the writing to the save queue:
// it returns while the file is locked by another save, and the save the word it commits made due
// is not written a second time.
TEST_F(LearnTest, FocusOutSavesWithoutWaitingForTheFile) {
  type(controller, field, "hai ");
  settle();
  ASSERT_TRUE(saved());
  fs::remove(VupaLearn::path());
  loop->advance(VupaLearn::kInterval);
  type(controller, field, "ba");
  {
    VupaLearn::ClearLock busy(VupaLearn::path());
    controller.deactivateServer(&field);
    EXPECT_FALSE(saved());
    dict_add(kTablePersonal, "sau", nullptr, 1);  // after the copy
    loop->runUntilIdle();
  }
  settle();
  ASSERT_TRUE(saved());
  EXPECT_EQ(contents(VupaLearn::path()).find("sau"), std::string::npos);
}

// A focus out saves only when the engine may have learned something since the last save: keys
// that only compose, or a word deleted before it was committed, teach nothing.
TEST_F(LearnTest, FocusOutSavesOnlyWhatWasLearnedSinceTheLastSave) {
  savedAtAFocusOutThenRemoved();
  loop->advance(VupaLearn::kInterval);

  controller.activateServer(&field);
  type(controller, field, "ba{delete}{delete}");
  controller.deactivateServer(&field);
  settle();
  EXPECT_FALSE(saved());

  controller.activateServer(&field);
  type(controller, field, "ba");
  controller.deactivateServer(&field);  // commits the word, and counts it
  settle();
  EXPECT_TRUE(saved());
}

// Focus outs in quick succession share a save: the first saves at once, the others once a second
// has passed since, with everything learned until then; the way out does not wait for it.
TEST_F(LearnTest, FocusOutsInQuickSuccessionShareOneSave) {
  savedAtAFocusOutThenRemoved();
  for (const char *keys : {"ba ", "tuw "}) {
    controller.activateServer(&field);
    type(controller, field, keys);
    controller.deactivateServer(&field);
  }
  settle();
  EXPECT_FALSE(saved());
  loop->advance(VupaLearn::kFocusOutGap);
  VupaLearn::waitForSaves();
  ASSERT_TRUE(saved());
  EXPECT_NE(contents(VupaLearn::path()).find("p\ttư\t1\n"), std::string::npos);

  controller.activateServer(&field);
  type(controller, field, "nawm ");
  controller.deactivateServer(&field);
  EXPECT_TRUE(VupaLearn::saveNow());
  EXPECT_NE(contents(VupaLearn::path()).find("p\tnăm\t1\n"), std::string::npos);
}

}  // namespace
}  // namespace zelvan
