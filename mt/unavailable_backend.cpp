/*
 * A backend whose load always throws, naming the missing run time, so every attempt to load a pair
 * fails with that message.
 */
#include <stdexcept>

#include "mt/inference.h"

namespace zelvan::mt {
namespace {

class UnavailableBackend final : public InferenceBackend {
 public:
  std::unique_ptr<InferenceModel> load(const std::string &, unsigned) override {
    throw std::runtime_error(
        "translation run time is not built in: zelvanMT was built without CTranslate2");
  }
};

}  // namespace

std::unique_ptr<InferenceBackend> makeUnavailableBackend() {
  return std::make_unique<UnavailableBackend>();
}

}  // namespace zelvan::mt
