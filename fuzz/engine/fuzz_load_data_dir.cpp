// Any bytes as a data folder: the input is cut at 0xFF bytes into the contents of the seven data
// files (missing when there are fewer parts), written to a private folder and loaded.
#include <stdlib.h>
#include <unistd.h>
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kLetters[] = "vlfreckspo";
const char *const kFiles[] = {"vi.tsv",          "vi_freq.tsv",         "en.tsv",
                              "corrections.tsv", "corrections_ctx.tsv", "corrections_keep.tsv",
                              "shorthand.tsv"};

char g_folder[64];

std::string file_path(const char *name) {
  return std::string(g_folder) + "/" + name;
}

void remove_folder() {
  for (const char *name : kFiles) unlink(file_path(name).c_str());
  rmdir(g_folder);
}

void write_part(const std::string &path, const uint8_t *begin, const uint8_t *end) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  std::fwrite(begin, 1, static_cast<size_t>(end - begin), f);
  std::fclose(f);
}

}  // namespace

// The folder lives in memory when the system offers it: on disk, writing the files costs thirty
// times more than loading them.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::snprintf(g_folder, sizeof g_folder, "%s/zelvan-fuzz-XXXXXX", base);
  if (!mkdtemp(g_folder)) abort();
  std::atexit(remove_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint8_t *at = data, *end = data + size;
  for (const char *name : kFiles) {
    std::string path = file_path(name);
    if (at > end) {
      unlink(path.c_str());
      continue;
    }
    const uint8_t *cut = at;
    while (cut < end && *cut != 0xFF) ++cut;
    write_part(path, at, cut);
    at = cut + 1;
  }
  vupa_load_data_dir(g_folder);
  dict_count(zelvan::kTableSyllables, "hoà");
  dict_val(zelvan::kTableShorthand, "ko");
  for (const char *l = kLetters; *l; ++l) dict_clear(*l);
  return 0;
}
