// Any text converted as if typed, with any options and output size: the first byte picks the
// options, the second the method and the output size, the rest is the text (with backspaces and
// the suggestion key). Small word tables make decisions, shorthand and suggestions happen.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  zelvan::fuzz::load_small_tables();
  vupa_engine *e = vupa_new();
  vupa_set_options(e, data[0]);
  vupa_set_method(e, data[1] & 1);
  std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
  size_t out_size = (data[1] >> 1) == 0 ? 4096 : (data[1] >> 1);
  char *out = static_cast<char *>(std::malloc(out_size));
  size_t n = vupa_convert(e, text.c_str(), out, out_size);
  if (n >= out_size || std::strlen(out) != n) std::abort();
  std::free(out);
  vupa_free(e);
  dict_clear(zelvan::kTableLearned);
  dict_clear(zelvan::kTablePersonal);
  return 0;
}
