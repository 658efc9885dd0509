#include "tests/mt/pair_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/mt/helper_process.h"
#include "tests/mt/test_backend.h"

namespace zelvan::mt::testing {
namespace fs = std::filesystem;
namespace {

constexpr const char *kCorpus =
    "xin chào các bạn\n"
    "hôm nay trời đẹp quá, chúng ta đi ăn phở nhé\n"
    "tôi đang học tiếng Việt và tiếng Anh\n"
    "hello world and good morning to everyone\n"
    "the quick brown fox jumps over the lazy dog\n"
    "translation helpers speak a simple line protocol\n";

void write_file(const fs::path &path, const std::string &contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

void place_spm_file(const fs::path &path, SpmFile what) {
  switch (what) {
    case SpmFile::kAbsent:
      break;
    case SpmFile::kModel:
      fs::copy_file(trained_spm_model(), path);
      break;
    case SpmFile::kNotAModel:
      write_file(path, "this is not a sentencepiece model\n");
      break;
    case SpmFile::kDirectory:
      fs::create_directory(path);
      break;
  }
}

std::string train_model(const std::string &dir) {
  write_file(dir + "/corpus.txt", kCorpus);
  HelperProcess trainer(
      ZELVAN_SPM_TRAIN,
      {"--input=" + dir + "/corpus.txt", "--model_prefix=" + dir + "/tiny", "--vocab_size=60",
       "--hard_vocab_limit=false", "--model_type=unigram", "--character_coverage=1.0"});
  trainer.close_input();
  if (trainer.wait_exit(60s) != 0) {
    throw std::runtime_error("spm_train failed: " + trainer.error_output());
  }
  return dir + "/tiny.model";
}

}  // namespace

TempDir::TempDir() {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvan-mt-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

const std::string &trained_spm_model() {
  static const TempDir dir;
  static const std::string model = train_model(dir.path());
  return model;
}

void make_pair(const std::string &models_dir, const std::string &pair, const PairLayout &layout) {
  const fs::path dir = fs::path(models_dir) / pair;
  fs::create_directories(dir);
  if (layout.rules) write_file(dir / kTestModelFile, *layout.rules);
  place_spm_file(dir / "joint.spm.model", layout.joint);
  place_spm_file(dir / "src.spm.model", layout.source);
  place_spm_file(dir / "tgt.spm.model", layout.target);
}

}  // namespace zelvan::mt::testing
