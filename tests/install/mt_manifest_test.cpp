/*
 * Checks that parseManifest keeps only well-formed model pairs and files, and that readManifest
 * gives an empty manifest for files it cannot or should not read. Each ManifestRow pairs a JSON
 * text with the VupaMTManifest that parseManifest must return, and one parameterized test compares
 * the two for every row. Rows are named by their name field, which is used both for the test name
 * and, through PrintTo, in failure messages.
 */
#include "mt_manifest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zelvan {
namespace {

// 64 characters, the length of a hex SHA-256 digest; every well-formed file entry in the rows uses
// it.
const std::string kDigest(64, 'a');

struct ManifestRow {
  const char *name;
  std::string json;
  VupaMTManifest expected;
};

// GoogleTest calls this to print a parameter, so a failing row is shown by its short name instead
// of its whole JSON and expected manifest.
void PrintTo(const ManifestRow &row, std::ostream *os) {
  *os << row.name;
}

class ManifestParsing : public testing::TestWithParam<ManifestRow> {};

// Relies on VupaMTManifest equality, so order and every field of each kept file must match.
TEST_P(ManifestParsing, KeepsOnlyWellFormedPairsAndFiles) {
  EXPECT_EQ(parseManifest(GetParam().json), GetParam().expected);
}

// Builds one file entry; size is pasted in unquoted as raw JSON number text, so rows can feed
// "1e30", "-1" or "12.9", e.g. file("a", "7") gives {"name":"a","sha256":"aaa…","size":7}.
std::string file(const std::string &name, const std::string &size = "10") {
  return R"({"name":")" + name + R"(","sha256":")" + kDigest + R"(","size":)" + size + "}";
}

// The parsed form of file("model.bin") with its default size of 10.
const VupaMTModelFile kModelBin{"model.bin", kDigest, 10};

// Traced expectations: a "bytes" that is absent, text, negative, 1e30 or 9223372036854775807 reads
// as 0; file sizes of 1e30, -1, 9223372036854775807 and 18446744073709551615 drop the file,
// 9007199254740992 (2^53) is kept and 12.9 becomes 12. A pair that is not an object, has non-text
// commit or no files is dropped. Pair or file names such as "../x", "a/b" or ".." are dropped
// while their well-formed siblings stay.
INSTANTIATE_TEST_SUITE_P(
    Rows, ManifestParsing,
    testing::Values(
        ManifestRow{"complete_pair",
                    R"({"models":{"en-vi":{"commit":"c1","bytes":2500000,"files":[)" +
                        file("model.bin") + "," + file("src.spm.model", "7") + "]}}}",
                    {{"en-vi", {"c1", 2500000, {kModelBin, {"src.spm.model", kDigest, 7}}}}}},
        ManifestRow{"bytes_missing_or_text_is_zero",
                    R"({"models":{"en-vi":{"commit":"c","files":[]},)"
                    R"("vi-en":{"commit":"c","bytes":"9","files":[]}}})",
                    {{"en-vi", {"c", 0, {}}}, {"vi-en", {"c", 0, {}}}}},
        ManifestRow{"sizes_out_of_range_are_missing",
                    R"({"models":{"en-vi":{"commit":"c","bytes":1e30,"files":[)" +
                        file("a", "1e30") + "," + file("b", "-1") + "," +
                        file("c", "9223372036854775807") + "," + file("d", "18446744073709551615") +
                        "," + file("e", "9007199254740992") + "," + file("f", "12.9") +
                        "]},"
                        R"("vi-en":{"commit":"c","bytes":9223372036854775807,"files":[]},)"
                        R"("en-fr":{"commit":"c","bytes":-5,"files":[]}}})",
                    {{"en-vi", {"c", 0, {{"e", kDigest, int64_t(1) << 53}, {"f", kDigest, 12}}}},
                     {"vi-en", {"c", 0, {}}},
                     {"en-fr", {"c", 0, {}}}}},
        ManifestRow{"not_json", "{\"models\":", {}}, ManifestRow{"top_level_array", "[]", {}},
        ManifestRow{"models_not_object", R"({"models":[]})", {}},
        ManifestRow{"pair_not_object", R"({"models":{"en-vi":[]}})", {}},
        ManifestRow{"commit_not_text", R"({"models":{"en-vi":{"commit":1,"files":[]}}})", {}},
        ManifestRow{"files_missing", R"({"models":{"en-vi":{"commit":"c"}}})", {}},
        ManifestRow{"bad_files_left_out",
                    R"({"models":{"en-vi":{"commit":"c","files":[)" + file("model.bin") +
                        R"(,{"name":"a","sha256":"x"},{"name":1,"sha256":"x","size":1},)"
                        R"({"name":"b","sha256":"x","size":"1"},7]}}})",
                    {{"en-vi", {"c", 0, {kModelBin}}}}},
        ManifestRow{
            "path_like_names_left_out",
            R"({"models":{"../x":{"commit":"c","files":[]},"en-vi":{"commit":"c","files":[)" +
                file("../model.bin") + "," + file("a/b") + "," + file("..") + "," +
                file("model.bin") + "]}}}",
            {{"en-vi", {"c", 0, {kModelBin}}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing path, an endless device and a FIFO with no writer must each give an empty manifest.
TEST(ManifestParsing, UnreadableFileIsEmpty) {
  EXPECT_TRUE(readManifest("/nonexistent/models.json").empty());
  EXPECT_TRUE(readManifest("/dev/zero").empty());  // endless: refused unread
  // The process id in the name keeps test processes sharing one temporary folder from colliding on
  // the FIFO.
  const std::filesystem::path fifo =
      std::filesystem::path(testing::TempDir()) / ("models-" + std::to_string(getpid()));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(readManifest(fifo).empty());  // no writer: reading it plainly would block
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace zelvan
