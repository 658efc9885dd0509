// An engine owned by the test, with its options and method set.
#pragma once

#include "vupa_internal.h"

#include <memory>

namespace zelvan::test {

struct EngineDeleter {
  void operator()(vupa_engine *e) const { vupa_free(e); }
};
using Engine = std::unique_ptr<vupa_engine, EngineDeleter>;

inline Engine make_engine(uint32_t options, int method = VUPA_TELEX) {
  Engine e(vupa_new());
  vupa_set_options(e.get(), options);
  vupa_set_method(e.get(), method);
  return e;
}

}  // namespace zelvan::test
