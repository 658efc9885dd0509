// Arbitrary text through the token finder, which must find exactly the tokens of the combined
// pattern it stands for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "combined_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  icu::UnicodeString text =
      zelvan::VupaMTText::fromUtf8(std::string_view(reinterpret_cast<const char *>(data), size));
  if (zelvan::testing::tokensByFinder(text) != zelvan::testing::tokensByCombinedPattern(text)) {
    __builtin_trap();
  }
  return 0;
}
