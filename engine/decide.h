// The steps of the language decision shared by its files, over the analysis of the word.
#pragma once

#include "analysis.h"

namespace zelvan {

// Counts in the syllable frequency table that make a reading common enough to trust.
inline constexpr uint32_t kCommonAbove = 9;      // a reading used more often than this
inline constexpr uint32_t kFrequentFrom = 1000;  // a frequent word

void set_decision(Decision &out, const char *text, int mode, int reason);
// The language decision on the analysis of a word; following is the character after it (0
// while composing), want asks for the ambiguous flag.
void decide_word(const WordView &w, uint32_t following, bool want, Decision &out);
// The class of the character after a word, as far as the decision tells characters apart: two
// following characters of one class give the same decision.
int decision_following_class(uint32_t following);
// True when two words were seen in a row in Vietnamese text often enough to be usage.
bool usual_pair(const char *first, const char *second);
// True when the word committed last is Vietnamese, a space follows it, and it usually comes
// before the reading.
bool follows_usual_word(const vupa_engine &e, const char *reading);
// True when both words went out as typed and were seen in a row in English text often enough to
// be usage (max size, tar file).
bool usual_english_pair(const char *first, const char *second);
// True when the word committed last went out as typed, was not Vietnamese, a space follows it,
// and it usually comes before the keys in English text (the max, a tar).
bool follows_usual_english_word(const vupa_engine &e, const char *keys);
// Finds the mends of an analysis whose keys, readings, flags and counts are set.
void find_mends(WordView &w);
// The decision for keys whose reading breaks the spelling rules; inside code-like text (user_id,
// __ge__) no spelling rule mends them.
void decide_invalid(const WordView &w, Decision &out, bool code_like);

}  // namespace zelvan
