// Linked into zelvanMT when CTranslate2 was not found at build time.
#include "mt/inference.h"

namespace zelvan::mt {

std::unique_ptr<InferenceBackend> makeRuntimeBackend() {
  return makeUnavailableBackend();
}

}  // namespace zelvan::mt
