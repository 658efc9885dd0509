// What a language decision knows about the word being decided, computed once at its start.
#pragma once

#include "pipeline.h"

namespace zelvan {

// The capitals among a word's keys.
enum KeyShape : int {
  kShapeLower = 0,           // no capitals
  kShapeCapitals = 1,        // capitals only (VIEETJ)
  kShapeInnerCapital = 2,    // a capital after a small letter (iPhone), as in identifiers
  kShapeLeadingCapital = 3,  // capitals and then small letters (Hanoi, HNoi)
};

// Counts in the syllable frequency table that make a reading common enough to trust.
inline constexpr uint32_t kCommonAbove = 9;      // a reading used more often than this
inline constexpr uint32_t kFrequentFrom = 1000;  // a frequent word

struct WordView {
  const vupa_engine *e;
  char keys[VUPA_KEYS_SIZE];        // K: the raw keys
  char keys_lower[VUPA_KEYS_SIZE];  // KL: K with A-Z lower-cased
  int count;                        // keys in K
  v_syllable s;                     // S: the composed syllable
  vupa_compose_stats st;
  char reading[VUPA_TEXT_SIZE];        // R: S rendered in the configured style
  char reading_lower[VUPA_TEXT_SIZE];  // RL: R lower case, configured style
  bool changed, valid, english, autolang, spell, old_style;
  KeyShape shape;
  double prior;
};

void set_decision(Decision &out, const char *text, int mode, int reason);
// True when two words were seen in a row in Vietnamese text often enough to be usage.
bool usual_pair(const char *first, const char *second);
// True when the word committed last is Vietnamese, a space follows it, and it usually comes
// before the reading.
bool follows_usual_word(const vupa_engine &e, const char *reading);
// The decision for keys whose reading breaks the spelling rules; inside code-like text (user_id,
// __ge__) no spelling rule mends them.
void decide_invalid(const WordView &w, Decision &out, bool code_like);

}  // namespace zelvan
