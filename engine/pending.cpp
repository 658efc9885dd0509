// Second decision on an ambiguous word once the next word is known. A word becomes pending only
// when both word tables know it; the engine holds none, so every commit ends the waiting.
#include "pipeline.h"

namespace zelvan {

void second_decision(vupa_engine &e, WordCommit &, vupa_edit &) {
  e.pending = 0;
}

}  // namespace zelvan
