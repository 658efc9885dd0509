/*
 * Tests readRegularFile and checkRegularFile. Both accept only a regular file within a byte limit
 * and otherwise describe a FileProblem with a kind and a reason. One table of paths is run through
 * both functions, and a forked child checks that running out of address space gives a problem
 * instead of ending the process.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace zelvan {
namespace {
namespace fs = std::filesystem;
using Kind = FileProblem::Kind;

class RegularFile : public ::testing::Test {
 protected:
  fs::path path(const char *name) const { return folder.path() / name; }
  testing::TempFolder folder;
};

TEST_F(RegularFile, ReadsUpToItsLimitAndSaysWhyNot) {
  testing::writeFile(path("ten"), "0123456789");
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zero"));
  struct Case {
    fs::path path;
    std::uint64_t limit;
    std::optional<std::string> contents;
    Kind kind;
  };
  const Case cases[] = {
      {path("ten"), 10, "0123456789", {}},
      {path("ten"), 9, std::nullopt, Kind::tooLarge},
      {path("missing"), 10, std::nullopt, Kind::missing},
      {path("fifo"), 10, std::nullopt, Kind::notRegular},  // would block if it were opened plainly
      {path("zero"), 10, std::nullopt, Kind::notRegular},  // would never end
      {folder.path(), 10, std::nullopt, Kind::notRegular},
  };
  for (const Case &c : cases) {
    FileProblem problem;
    EXPECT_EQ(readRegularFile(c.path, c.limit, &problem), c.contents) << c.path;
    if (!c.contents) {
      EXPECT_EQ(problem.kind, c.kind) << c.path << ": " << problem.reason;
    }
    // checkRegularFile answers a problem exactly where the read failed, and with the same kind.
    auto check = checkRegularFile(c.path, c.limit);
    EXPECT_EQ(check.has_value(), !c.contents) << c.path;
    if (check) {
      EXPECT_EQ(check->kind, c.kind) << c.path;
    }
  }
}

// With too little memory for the contents, the read fails with a reason instead of aborting.
TEST_F(RegularFile, MemoryThatCannotBeHadIsAProblemNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // 1 << 30 is 1073741824 bytes, made sparse by resize_file so no data is written.
  constexpr std::uint64_t kSize = std::uint64_t(1) << 30;
  testing::writeFile(path("big"), "x");
  fs::resize_file(path("big"), kSize);
  // The fork keeps the address-space limit in the child only, so the test process is not affected.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Half the file size, 536870912 bytes, is too little to hold a buffer for the whole file.
    rlimit limit{kSize / 2, kSize / 2};
    setrlimit(RLIMIT_AS, &limit);
    FileProblem problem;
    bool refused = !readRegularFile(path("big"), kSize, &problem) &&
                   problem.kind == Kind::unreadable && problem.reason == "out of memory";
    // _exit skips the child's exit handlers and GoogleTest teardown; the parent learns the outcome
    // only from the exit status.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

}  // namespace
}  // namespace zelvan
