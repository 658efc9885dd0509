/*
 * Checks fileDigest in three ways: against fixed digests, against the sha256sum tool on random
 * files whose sizes fall around multiples of kDigestChunk, and on paths that are not readable
 * regular files. It also checks isSha256Hex on pinned digest text.
 */
#include "file_digest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/child_process.h"
#include "tests/helpers/temp_dir.h"
#include "tests/install/served_files.h"

namespace zelvan::test {
namespace {

TEST(FileDigest, KnownDigests) {
  TempDir dir;
  EXPECT_EQ(fileDigest(dir.write("empty", "")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(fileDigest(dir.write("abc", "abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(FileDigest, AgreesWithSha256sumAcrossChunks) {
  TempDir dir;
  // Chunk boundaries: one byte short of two chunks, and a little more than three.
  for (std::size_t size : {2 * kDigestChunk - 1, 3 * kDigestChunk + 17}) {
    // The seed is the size, so each size gets its own bytes.
    const std::string file = dir.write("data", randomBytes(size, unsigned(size)));
    zelvan::ChildProcess tool({"sha256sum", file});
    tool.closeInput();
    // sha256sum prints the hex digest first, so the first 64 characters of its line are compared.
    std::optional<std::string> line = tool.readLine(30s);
    ASSERT_TRUE(line);
    EXPECT_EQ(fileDigest(file), line->substr(0, 64)) << size;
  }
}

TEST(FileDigest, NothingForWhatIsNoReadableFile) {
  TempDir dir;
  EXPECT_EQ(fileDigest(dir / "missing"), std::nullopt);
  EXPECT_EQ(fileDigest(dir.path()), std::nullopt);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(fileDigest(dir / "fifo"), std::nullopt) << "a FIFO neither blocks nor counts as empty";
}

TEST(FileDigest, RecognisesPinnedDigestText) {
  EXPECT_TRUE(isSha256Hex(std::string(64, 'a')));
  // Only 64 lowercase hex characters pass; 63 or 65 characters, uppercase letters, and a non-hex g
  // all fail.
  for (const std::string &text : {std::string(63, 'a'), std::string(64, 'A'), std::string(65, '0'),
                                  std::string(63, '0') + "g"})
    EXPECT_FALSE(isSha256Hex(text)) << text;
}

}  // namespace
}  // namespace zelvan::test
