// Any bytes loaded into any table: the first byte picks the table (or a letter naming none), the
// rest is the file. Lookups must then work, and the tables are emptied for the next input.
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr char kLetters[] = "vlfreckspobgx";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  int letter = kLetters[data[0] % (sizeof kLetters - 1)];
  const char *bytes = reinterpret_cast<const char *>(data + 1);
  vupa_load_dict(letter, bytes, size - 1);
  dict_count(zelvan::kTableSyllables, "người");
  dict_count(letter, "a");
  dict_fix("sữa lỗi");
  dict_total(letter);
  dict_each(
      letter, [](const char *, const char *, uint32_t, void *) { return 0; }, nullptr);
  for (const char *l = kLetters; *l; ++l) dict_clear(*l);
  return 0;
}
