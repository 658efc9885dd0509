// The analysis of the word in progress: its keys composed into a syllable, rendered, and looked
// up once. The engine keeps it from key to key, so that a key composes only itself and the
// decisions on the composing text and on the commit read the same analysis.
#pragma once

#include "letters.h"
#include "pipeline.h"

namespace zelvan {

// The capitals among a word's keys.
enum KeyShape : int {
  kShapeLower = 0,           // no capitals
  kShapeCapitals = 1,        // capitals only (VIEETJ)
  kShapeInnerCapital = 2,    // a capital after a small letter (iPhone), as in identifiers
  kShapeLeadingCapital = 3,  // capitals and then small letters (Hanoi, HNoi)
};

// A composition after some keys, before the touches that finish a syllable.
struct ComposeState {
  v_syllable s;
  vupa_compose_stats st;
};

void compose_start(ComposeState &c, int strict);
// Applies one more key of the word in the typing method.
void compose_key(ComposeState &c, int method, char key);
// The syllable the keys composed so far make as a finished word, and its segments.
Segments compose_finish(const ComposeState &c, v_syllable &out);

// What the word tables make of a composed syllable besides its reading. They depend on nothing
// but the analysis, so they are found with it (find_mends); the decision takes them or not, by
// the context of the word.
enum IrregularForm : int {
  kIrregularNone = 0,
  kIrregularReading = 1,  // the reading is an irregular Vietnamese word (Đắk)
  kIrregularStrict = 2,   // the keys composed strictly (marks on the last letter only) make one
};

struct Mends {
  // S breaks the spelling rules and a c/k, g/gh or ng/ngh rule makes it a known word (ngiax);
  // or S is valid, no known word, and the other of hook and tilde makes one (nghĩ, typed nghỉ).
  bool respelled, tone_swapped;
  char mended[VUPA_TEXT_SIZE];  // that word, in the configured style
  // Keys that changed and make no valid syllable, among the irregular words.
  IrregularForm irregular;
  char irregular_text[VUPA_TEXT_SIZE];  // the strict composition, when kIrregularStrict
  // Keys of a valid changed reading that are no English word but a word of their own in
  // Vietnamese text, where the reading is never seen (anfa, gama; not ần, gâm).
  bool seen_as_typed;
};

struct WordView {
  const vupa_engine *e;
  char keys[VUPA_KEYS_SIZE];        // K: the raw keys
  char keys_lower[VUPA_KEYS_SIZE];  // KL: K with A-Z lower-cased
  int count;                        // keys in K
  v_syllable s;                     // S: the composed syllable
  Segments seg;                     // its onset, nucleus and coda
  vupa_compose_stats st;
  char reading[VUPA_TEXT_SIZE];        // R: S rendered in the configured style
  char reading_lower[VUPA_TEXT_SIZE];  // RL: R lower case, configured style
  bool changed, valid, english, autolang, spell, old_style;
  uint32_t syllable_count;  // dict_count of RL among the syllables when S is valid, else 0
  uint32_t english_count;   // dict_count of KL among the English words (0 when not `english`)
  Mends mends;
  KeyShape shape;
  double prior;
  const ComposeState *before_last;  // the keys without the last one, composed (count >= 1)
};

// The analysis of the engine's current keys (letters past the V_MAX_LETTERS-th are dropped from
// S). Valid until the engine's keys, method, options or context change.
const WordView &view_of(const vupa_engine &e);

// The word composed strictly (each mark only on the last letter), as vupa_compose(strict = 1).
void compose_strict(const WordView &w, v_syllable &out);

// What a language decision reads besides the analysis of the word: the engine's context, the
// word tables and the class of the character after the word (decision_following_class).
struct DecisionStamp {
  uint64_t view;        // serial of the analysis it was made on
  uint64_t generation;  // of the word tables
  uint32_t options;
  int32_t method;
  uint32_t char_before_word;
  int32_t last_lang, lang_before, space_before, capitalize_next, last_all_caps, caps_run;
  int32_t following;
  bool operator==(const DecisionStamp &) const = default;
};

// What the engine keeps between keys, beside its record.
struct WordCache {
  int method;                // of the compositions below
  int composed;              // keys composed into `state`
  char keys[VUPA_MAX_KEYS];  // those keys
  ComposeState state;        // after `composed` keys
  ComposeState before_last;  // after `composed` - 1 keys
  int strict_composed;       // keys composed into `strict`, at most `composed`
  ComposeState strict;       // the same keys composed strictly (marks on the last letter only)
  bool view_ready;           // `view` analyses the keys below
  uint32_t view_options;     // the options it was made with
  uint64_t view_generation;  // the word tables it looked up
  uint64_t view_serial;      // counts the analyses made, so that a decision knows its own
  WordView view;
  bool decision_ready;  // `decision` holds for `stamp` and `decision_prev_word`
  DecisionStamp stamp;
  char decision_prev_word[VUPA_WORD_SIZE];
  Decision decision;
};

// The cache kept beside the engine record (engines come only from vupa_new).
WordCache &cache_of(const vupa_engine &e);
// A new engine's cache: nothing composed, analysed, decided or kept.
void empty_cache(WordCache &c);

}  // namespace zelvan
