// Any text fixed as finished text, with any options and output size: the first byte picks the
// options, the second the output size, the rest is the text.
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
  std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
  size_t out_size = data[1] == 0 ? text.size() * 4 + 64 : data[1];
  char *out = static_cast<char *>(std::malloc(out_size));
  vupa_fix_text(e, text.c_str(), out, out_size);
  size_t n = strnlen(out, out_size);
  if (n >= out_size) std::abort();
  // With room to spare and spelling off, only tone style changes: nothing may be dropped.
  if (data[1] == 0 && !(data[0] & VUPA_OPT_SPELL) && n + 8 < std::strlen(text.c_str()))
    std::abort();
  std::free(out);
  vupa_free(e);
  return 0;
}
