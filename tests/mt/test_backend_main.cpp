// Links the test run time into the zelvanMT program to make zelvanMT-testbackend.
#include "tests/mt/test_backend.h"

namespace zelvan::mt {

std::unique_ptr<InferenceBackend> make_runtime_backend() {
  return testing::make_test_backend();
}

}  // namespace zelvan::mt
