/*
 * Tests how the speech model files are located and checked. pickModelFile chooses one name from a
 * folder listing for a given prefix. findModelFiles scans a real folder for the encoder, decoder
 * and joiner files and sets the tokens path. unusableModelFile refuses paths that exist but are
 * not regular files. The cases show that an .int8.onnx name is taken over the plain .onnx one,
 * that names not ending in .onnx are skipped, and that the prefix must start the name with the
 * same case.
 */
#include "speech/model_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/helpers/temp_dir.h"

namespace zelvan::speech {
namespace {

// One listing and the name expected from it; nullopt when no entry qualifies.
struct PickCase {
  const char *name;
  std::vector<std::string> names;
  std::optional<std::string> picked;
};
// gtest prints a failing case by its name instead of dumping the vector.
void PrintTo(const PickCase &c, std::ostream *os) {
  *os << c.name;
}

class SpeechModelPick : public testing::TestWithParam<PickCase> {};

TEST_P(SpeechModelPick, TakesTheSmallestOnnxName) {
  EXPECT_EQ(pickModelFile(GetParam().names, "encoder"), GetParam().picked);
}

// The lambda names each generated test after its case, so case names must be unique identifiers
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechModelPick,
    testing::Values(
        PickCase{"int8_first", {"encoder-a.onnx", "encoder-a.int8.onnx"}, "encoder-a.int8.onnx"},
        PickCase{"epochs",
                 {"encoder-epoch-12.onnx", "encoder-epoch-12.int8.onnx", "x.onnx"},
                 "encoder-epoch-12.int8.onnx"},
        PickCase{"backup_only", {"encoder.onnx.bak", "decoder.onnx"}, std::nullopt},
        PickCase{"prefix_must_lead", {"my-encoder.onnx", "Encoder.onnx"}, std::nullopt},
        PickCase{"bare_name", {"encoder.onnx", ".", ".."}, "encoder.onnx"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechModelFiles, FindsTheThreeFilesInAFolder) {
  zelvan::test::TempDir temp;
  const std::filesystem::path dir = temp / "model";
  std::filesystem::create_directories(dir);
  for (const char *name :
       {"encoder-a.onnx", "encoder-a.int8.onnx", "decoder-a.onnx", "joiner-a.onnx"}) {
    // The path is relative to the temporary root, so the model folder made above must already
    // exist.
    temp.write("model/" + std::string(name), "x");
  }
  const auto files = findModelFiles(dir.string());
  ASSERT_TRUE(files);
  EXPECT_EQ(files->encoder, dir.string() + "/encoder-a.int8.onnx");
  EXPECT_EQ(files->decoder, dir.string() + "/decoder-a.onnx");
  EXPECT_EQ(files->joiner, dir.string() + "/joiner-a.onnx");
  // No tokens.txt was written, yet its path is still set: the lookup does not require that file.
  EXPECT_EQ(files->tokens, dir.string() + "/tokens.txt");
  std::filesystem::remove(dir / "joiner-a.onnx");
  // With the joiner gone the whole result is empty, so each of the three .onnx parts is required.
  EXPECT_FALSE(findModelFiles(dir.string()));
  std::filesystem::remove_all(dir);
  // A folder that no longer exists also gives an empty result rather than an exception.
  EXPECT_FALSE(findModelFiles(dir.string()));
}

// A FIFO or a device among the model files would block or never end the recogniser's loading.
TEST(SpeechModelFiles, FilesThatAreNoRegularFilesAreRefusedBeforeLoading) {
  zelvan::test::TempDir temp;
  // Fields in order: encoder, decoder, joiner, tokens.
  const ModelFiles files{temp / "encoder.onnx", temp / "decoder.onnx", temp / "joiner.onnx",
                         temp / "tokens.txt"};
  for (const char *name : {"encoder.onnx", "decoder.onnx", "joiner.onnx"}) temp.write(name, "x");
  EXPECT_EQ(unusableModelFile(files), std::nullopt);  // a missing tokens file is the library's
  // Opening a FIFO with no writer for reading would wait forever, so it must be refused by type
  // alone.
  ASSERT_EQ(mkfifo(files.tokens.c_str(), 0600), 0);
  EXPECT_EQ(unusableModelFile(files), "speech model file " + files.tokens + ": not a regular file");
  std::filesystem::remove(files.tokens);
  std::filesystem::remove(files.decoder);
  // The tokens file is missing again here, which is not an error, so the reported problem is the
  // decoder link to a character device.
  std::filesystem::create_symlink("/dev/zero", files.decoder);
  EXPECT_EQ(unusableModelFile(files),
            "speech model file " + files.decoder + ": not a regular file");
}

}  // namespace
}  // namespace zelvan::speech
