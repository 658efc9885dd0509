// Any bytes as a learned-data file: loading must take only whole, valid lines, and what it took
// must survive a save and a load into empty tables unchanged in number.
#include <unistd.h>
#include "vupa_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string &folder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/fuzz_user_load-XXXXXX";
    const char *made = mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string in = folder() + "/in", saved = folder() + "/saved";
  FILE *f = std::fopen(in.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
  vupa_user_clear();
  int taken = vupa_user_load(in.c_str());
  if (taken < 0 || vupa_user_count() > taken) std::abort();
  int written = vupa_user_save(saved.c_str());
  if (written < 0) std::abort();
  vupa_user_clear();
  if (vupa_user_load(saved.c_str()) != written || vupa_user_count() != written) std::abort();
  vupa_user_clear();
  return 0;
}
