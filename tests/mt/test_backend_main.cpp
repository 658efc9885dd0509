// Links the test run time into the zelvanMT program to make zelvanMT-testbackend.
#include "tests/mt/test_backend.h"

namespace zelvan::mt {

std::unique_ptr<InferenceBackend> makeRuntimeBackend() {
  return test::makeTestBackend();
}

}  // namespace zelvan::mt
