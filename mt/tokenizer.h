// SentencePiece tokenisation of a pair: which model files a pair folder uses, and the wrapper
// that splits source text into pieces and joins output pieces into text.
#pragma once

#include <sentencepiece_processor.h>

#include <string>
#include <vector>

#include "mt/inference.h"

namespace zelvan::mt {

inline constexpr const char *kJointModel = "joint.spm.model";
inline constexpr const char *kSourceModel = "src.spm.model";
inline constexpr const char *kTargetModel = "tgt.spm.model";

struct TokenizerFiles {
  std::string source;  // file name inside the pair folder
  std::string target;
};

// The joint model serves both sides when it is a regular file (a symbolic link to one counts);
// otherwise the separate source and target models are used.
TokenizerFiles chooseTokenizerFiles(const std::string &pairDir);

class Tokenizer {
 public:
  // Loads `pairDir`/`file`. Throws std::runtime_error "FILE: DETAIL" when the model cannot be
  // loaded, DETAIL being SentencePiece's own message.
  void load(const std::string &pairDir, const std::string &file);

  // Encoding and decoding statuses are not examined: a line that fails to encode is translated
  // from whatever pieces were produced, and a failed decode gives whatever text was produced.
  Tokens encode(const std::string &text) const;
  std::string decode(const Tokens &pieces) const;

 private:
  sentencepiece::SentencePieceProcessor processor_;
};

}  // namespace zelvan::mt
