// Learned data outlives the zelvan process: saved when it is told to terminate, loaded again when
// ibus-daemon starts it for the next field.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "field_client.h"
#include "private_ibus.h"

namespace zelvan::test {
namespace {

namespace fs = std::filesystem;

constexpr char kBusName[] = "io.github.zelvan.inputmethod.Zelvan";

std::string contentsOf(const fs::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Deletes "as " (English by default) and types the same keys again: they were meant as á. The
// field keeps the focus all along, so only termination can have saved what was learned.
void correctThenTerminate(FieldClient &field, pid_t engine) {
  field.type("as ");
  ASSERT_EQ(field.text(), "as ");
  field.type("\b\b\bas ");
  ASSERT_EQ(field.text(), "á ");
  ASSERT_EQ(kill(engine, SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(pollUntil([&] { return waitpid(engine, &status, WNOHANG) == engine; }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST(AcrossARestart, ACorrectionSavedOnTerminationStillHolds) {
  PrivateIBus ibus;
  ASSERT_TRUE(ibus.ok()) << ibus.error();
  pid_t engine = ibus.startEngine(ZELVAN_PROGRAM, kBusName);
  ASSERT_GT(engine, 0) << "zelvan did not start serving";
  {
    FieldClient field(ibus.bus());
    ASSERT_TRUE(field.ok()) << field.error();
    ASSERT_NO_FATAL_FAILURE(correctThenTerminate(field, engine));
  }
  fs::path file = ibus.home() / "data" / "zelvan" / "user.tsv";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_NE(contentsOf(file).find("\no\tas\tv\t"), std::string::npos) << contentsOf(file);

  // The daemon starts zelvan again for the next field, which loads the learned choice.
  FieldClient field(ibus.bus());
  ASSERT_TRUE(field.ok()) << field.error();
  field.type("as ");
  EXPECT_EQ(field.text(), "á ");
}

}  // namespace
}  // namespace zelvan::test
