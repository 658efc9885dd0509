// Shorthand expansion at commit (ko → không). The engine holds no shorthand table, so nothing
// expands.
#include "pipeline.h"

namespace zelvan {

void expand_shorthand(vupa_engine &, WordCommit &) {}

}  // namespace zelvan
