/*
 * Picks the SentencePiece model files for a pair folder and wraps one processor that loads a
 * model, encodes text into pieces and decodes pieces back into text.
 */
#include "mt/tokenizer.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zelvan::mt {

TokenizerFiles chooseTokenizerFiles(const std::string &pairDir) {
  std::error_code error;
  // A filesystem error counts as no joint model, because the error code keeps is_regular_file from
  // throwing.
  if (std::filesystem::is_regular_file(pairDir + "/" + kJointModel, error)) {
    return {kJointModel, kJointModel};
  }
  return {kSourceModel, kTargetModel};
}

void Tokenizer::load(const std::string &pairDir, const std::string &file) {
  const sentencepiece::util::Status status = processor_.Load(pairDir + "/" + file);
  if (!status.ok()) throw std::runtime_error(file + ": " + status.message());
}

Tokens Tokenizer::encode(const std::string &text) const {
  Tokens pieces;
  processor_.Encode(text, &pieces).IgnoreError();
  return pieces;
}

std::string Tokenizer::decode(const Tokens &pieces) const {
  std::string text;
  processor_.Decode(pieces, &text).IgnoreError();
  return text;
}

}  // namespace zelvan::mt
