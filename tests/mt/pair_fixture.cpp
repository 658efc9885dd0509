/*
 * Builds pair folders for tests. makePair writes the test run time's rules file and fills each
 * tokenizer slot with a copy of one trained SentencePiece model, a file that is not a model, a
 * directory, or nothing. The model is trained once per process by running spm_train on a small
 * built-in corpus of Vietnamese and English lines.
 */
#include "tests/mt/pair_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/mt/test_backend.h"

namespace zelvan::mt::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace {

constexpr const char *kCorpus =
    "xin chào các bạn\n"
    "hôm nay trời đẹp quá, chúng ta đi ăn phở nhé\n"
    "tôi đang học tiếng Việt và tiếng Anh\n"
    "hello world and good morning to everyone\n"
    "the quick brown fox jumps over the lazy dog\n"
    "translation helpers speak a simple line protocol\n";

void writeFile(const fs::path &path, const std::string &contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  // flush reports a failed open or write through the stream state, which is turned into an
  // exception here.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

void placeSpmFile(const fs::path &path, SpmFile what) {
  switch (what) {
    case SpmFile::kAbsent:
      break;
    case SpmFile::kModel:
      // copy_file with default options fails when the target exists, so each pair folder can be
      // filled only once.
      fs::copy_file(trainedSpmModel(), path);
      break;
    case SpmFile::kNotAModel:
      writeFile(path, "this is not a sentencepiece model\n");
      break;
    case SpmFile::kDirectory:
      fs::create_directory(path);
      break;
  }
}

std::string trainModel(const std::string &dir) {
  writeFile(dir + "/corpus.txt", kCorpus);
  // hard_vocab_limit=false lets a corpus this small end with fewer than 60 pieces instead of
  // failing.
  ChildProcess trainer({ZELVAN_SPM_TRAIN, "--input=" + dir + "/corpus.txt",
                        "--model_prefix=" + dir + "/tiny", "--vocab_size=60",
                        "--hard_vocab_limit=false", "--model_type=unigram",
                        "--character_coverage=1.0"});
  trainer.closeInput();
  if (trainer.exitStatus(60s) != 0) {
    throw std::runtime_error("spm_train failed: " + trainer.errorOutput());
  }
  return dir + "/tiny.model";
}

}  // namespace

const std::string &trainedSpmModel() {
  static const TempDir dir;
  // Function-local statics run training once; if it throws, the next call tries again. dir is
  // built first, so its path exists when training writes into it.
  static const std::string model = trainModel(dir.path());
  return model;
}

void makePair(const std::string &modelsDir, const std::string &pair, const PairLayout &layout) {
  const fs::path dir = fs::path(modelsDir) / pair;
  fs::create_directories(dir);
  if (layout.rules) writeFile(dir / kTestModelFile, *layout.rules);
  placeSpmFile(dir / "joint.spm.model", layout.joint);
  placeSpmFile(dir / "src.spm.model", layout.source);
  placeSpmFile(dir / "tgt.spm.model", layout.target);
}

}  // namespace zelvan::mt::test
