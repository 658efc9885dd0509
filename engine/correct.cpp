// Correction tables at commit: a wrong word pair or a wrong single word replaced by its fix.
// The engine holds no correction table, so no word is rewritten.
#include "pipeline.h"

namespace zelvan {

void apply_corrections(vupa_engine &, WordCommit &, vupa_edit &) {}

}  // namespace zelvan
