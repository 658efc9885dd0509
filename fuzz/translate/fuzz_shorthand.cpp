// Arbitrary bytes as the engine's shorthand table file, taken into the translation table.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>

#include "shorthand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  dict_clear('s');
  vupa_load_dict('s', reinterpret_cast<const char *>(data), size);
  zelvan::VupaMTText::engineShorthand();
  return 0;
}
