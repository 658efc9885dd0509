// Arbitrary bytes as a shorthand table file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shorthand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  VupaMTText::parseShorthand(std::string_view(reinterpret_cast<const char *>(data), size));
  return 0;
}
