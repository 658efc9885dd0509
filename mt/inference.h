// The inference run time behind the pair pool: load a model folder, translate a batch of
// token lists. The real implementation uses CTranslate2; tests use a small deterministic one.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zelvan::mt {

using Tokens = std::vector<std::string>;

// One loaded sequence-to-sequence model. Failures are thrown as std::exception with the run
// time's own message.
class InferenceModel {
 public:
  virtual ~InferenceModel() = default;
  // Translates all token lists in one batch call. Returns one entry per source list, in order:
  // the best hypothesis, or an empty list when the run time produced none.
  virtual std::vector<Tokens> translate(const std::vector<Tokens> &batch) = 0;
};

class InferenceBackend {
 public:
  virtual ~InferenceBackend() = default;
  // Loads the model folder `dir` with `threads` intra-operation threads.
  virtual std::unique_ptr<InferenceModel> load(const std::string &dir, unsigned threads) = 0;
};

// The run time this program was built with: CTranslate2 when it was found at build time,
// otherwise a backend whose every load fails with a message saying so.
std::unique_ptr<InferenceBackend> makeRuntimeBackend();

// The backend used when no run time is built in.
std::unique_ptr<InferenceBackend> makeUnavailableBackend();

}  // namespace zelvan::mt
