// The real helper program loading the real sherpa-onnx 2.0.3 library. No recognition model can be
// had here, so loading is followed through to the model files: missing, or present but garbage.
#include <gmock/gmock.h>

#include "tests/speech/voice_helper.h"

namespace zelvan::speech::test {
namespace {

using testing::StartsWith;

class HelperLoading : public VoiceHelperTest {
 protected:
  void SetUp() override {
    VoiceHelperTest::SetUp();
    lib = sherpaDir();
    if (!std::filesystem::exists(std::filesystem::path(lib) / "libsherpa-onnx-c-api.so")) {
      GTEST_SKIP() << "the sherpa-onnx 2.0.3 library is not in " << lib
                   << " (scripts/fetch-sherpa fetches it)";
    }
  }

  // Pings a helper started on `libDir` and `modelDir`, checks that it still answers, and quits.
  std::string pingThenQuit(const std::string &libDir, const std::string &modelDir) {
    ChildProcess helper({ZELVAN_VOICE_BIN, "--lib", libDir, "--model", modelDir});
    EXPECT_TRUE(helper.write("ping\ndecode 4000\n" + floatBytes(std::vector<float>(4000, 0.5f)) +
                             "ping\nquit\n"));
    const std::string reply = helper.readLine(std::chrono::minutes(1)).value_or("(no reply)");
    EXPECT_EQ(helper.readLine(), reply);
    EXPECT_EQ(helper.readLine(), reply);
    EXPECT_EQ(helper.exitStatus(), 0);
    return reply;
  }

  std::string lib;
};

TEST_F(HelperLoading, ReportsMissingModelFiles) {
  std::filesystem::create_directories(temp / "empty");
  temp.write("empty/encoder.onnx.bak", "x");
  EXPECT_EQ(pingThenQuit(lib, temp / "empty"),
            "{\"ok\":false,\"error\":\"speech model files missing in the model folder\"}");
  EXPECT_EQ(pingThenQuit(lib, temp / "no-such-folder"),
            "{\"ok\":false,\"error\":\"speech model files missing in the model folder\"}");
}

TEST_F(HelperLoading, ReportsAModelThatDoesNotLoad) {
  temp.write("model/tokens.txt", "<blk> 0\nxin 1\n");
  EXPECT_EQ(pingThenQuit(lib, temp / "model"),
            "{\"ok\":false,\"error\":\"the speech model did not load\"}");
}

TEST_F(HelperLoading, KeepsAnsweringWhenTheLibraryFolderIsWrong) {
  EXPECT_THAT(pingThenQuit(temp.path(), temp / "model"),
              StartsWith("{\"ok\":false,\"error\":\"cannot load the speech library: "));
  // The library without its run time beside it cannot be opened either.
  std::filesystem::create_directories(temp / "alone");
  std::filesystem::copy_file(std::filesystem::path(lib) / "libsherpa-onnx-c-api.so",
                             temp / "alone/libsherpa-onnx-c-api.so");
  EXPECT_THAT(
      pingThenQuit(temp / "alone", temp / "model"),
      testing::AllOf(StartsWith("{\"ok\":false,\"error\":\"cannot load the speech library: "),
                     testing::HasSubstr("libonnxruntime.so")));
}

}  // namespace
}  // namespace zelvan::speech::test
