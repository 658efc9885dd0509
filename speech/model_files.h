// Choice of the transducer model files in a model folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::speech {

struct ModelFiles {
  std::string encoder;
  std::string decoder;
  std::string joiner;
  std::string tokens;
};

// Of the names that begin with `prefix`, are at least 5 bytes long and end in ".onnx", the one
// that is smallest byte-wise (so "encoder.int8.onnx" is taken before "encoder.onnx").
std::optional<std::string> pickModelFile(const std::vector<std::string> &names,
                                         std::string_view prefix);

// Paths of the encoder, decoder and joiner in `dir`, and of its tokens.txt (not checked); none
// when the folder cannot be read or one of the three is missing.
std::optional<ModelFiles> findModelFiles(const std::string &dir);

// An error text when one of the files is no regular file or larger than the recogniser could
// load (a FIFO would block loading for good); none when they can be handed to it. A missing
// tokens file is left to the recogniser to report.
std::optional<std::string> unusableModelFile(const ModelFiles &files);

}  // namespace zelvan::speech
