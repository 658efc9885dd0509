// Arbitrary bytes as a translation model manifest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mt_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zelvan::parseManifest(std::string_view(reinterpret_cast<const char *>(data), size));
  return 0;
}
