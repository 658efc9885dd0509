// Runs the real zelvanVoice program for a test, against the stand-in library or the real one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/helpers/child_process.h"
#include "tests/helpers/temp_dir.h"

namespace zelvan::speech::test {

using zelvan::test::ChildProcess;
using zelvan::test::TempDir;

// The folder of the real sherpa-onnx 2.0.3 libraries: ZELVAN_SHERPA_DIR from the environment,
// else the one configured at build time.
inline std::string sherpaDir() {
  const char *fromEnv = std::getenv("ZELVAN_SHERPA_DIR");
  return fromEnv != nullptr && *fromEnv != '\0' ? fromEnv : ZELVAN_SHERPA_DIR;
}

// Raw little-endian floats as the client sends them.
inline std::string floatBytes(const std::vector<float> &samples) {
  return std::string(reinterpret_cast<const char *>(samples.data()),
                     samples.size() * sizeof(float));
}

inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary model folder with stand-in encoder, decoder and joiner files, and a log file that
// the stand-in library appends its calls to.
class VoiceHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp / "model");
    for (const char *name :
         {"encoder-a.onnx", "encoder-a.int8.onnx", "decoder-a.onnx", "joiner-a.onnx"}) {
      temp.write(std::string("model/") + name, "stand-in");
    }
  }

  // Starts the helper on the stand-in library with `env` entries added to the environment.
  std::unique_ptr<ChildProcess> start(const std::vector<std::string> &env = {},
                                      const std::vector<std::string> &args = {},
                                      const std::string &lib = ZELVAN_FAKE_SHERPA_DIR) {
    std::vector<std::string> argv{ZELVAN_VOICE_BIN, "--lib", lib, "--model", temp / "model"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> environment = env;
    environment.push_back("ZELVAN_FAKE_LOG=" + log());
    auto child = std::make_unique<ChildProcess>(argv, environment);
    EXPECT_TRUE(child->started());
    return child;
  }

  std::string log() const { return temp / "calls.log"; }

  TempDir temp;
};

}  // namespace zelvan::speech::test
