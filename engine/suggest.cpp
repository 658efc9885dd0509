// The Tab suggestion: the other reading of a word that is common in both languages. Only words
// known to both word tables are ambiguous; the engine holds none, so nothing is offered.
#include "pipeline.h"

namespace zelvan {

void record_suggestion(vupa_engine &e, const WordCommit &) {
  e.suggestion[0] = '\0';
}

}  // namespace zelvan
