// Pair folders for the translation helper, built on disk by tests and benchmarks: the test run
// time's rules and SentencePiece models trained on the spot with spm_train.
#pragma once

#include <optional>
#include <string>

#include "tests/helpers/child_process.h"
#include "tests/helpers/temp_dir.h"

namespace zelvan::mt::test {

using zelvan::test::ChildProcess;
using zelvan::test::TempDir;

// What one tokenizer file name in a pair folder holds.
enum class SpmFile { kAbsent, kModel, kNotAModel, kDirectory };

struct PairLayout {
  // Contents of the test run time's model file; no file at all when absent.
  std::optional<std::string> rules = std::string();
  SpmFile joint = SpmFile::kModel;
  SpmFile source = SpmFile::kAbsent;
  SpmFile target = SpmFile::kAbsent;
};

// Creates modelsDir/pair laid out as asked. Throws when spm_train cannot train the model.
void makePair(const std::string &modelsDir, const std::string &pair, const PairLayout &layout);

// Path of a SentencePiece model trained once per process on a few lines of Vietnamese and
// English text.
const std::string &trainedSpmModel();

}  // namespace zelvan::mt::test
