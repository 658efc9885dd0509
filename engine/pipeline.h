// Internal steps of the key pipeline: the language decision, the commit of a word and the
// commit-time services (corrections, learning, shorthand, second decision, suggestion).
#pragma once

#include <zelvan/vupa.h>

namespace zelvan {

// Reason codes of a language decision.
enum DecisionReason : int {
  kReasonDefault = 0,
  kReasonForeign = 1,
  kReasonAsTyped = 2,
  kReasonUndecided = 3,
  kReasonBothTables = 4,
};

struct Decision {
  char text[VUPA_TEXT_SIZE];  // the word to show or commit
  int mode;                   // VUPA_LANG_*
  int fixed;                  // a spelling repair produced the text
  int reason;                 // DecisionReason
  int ambiguous;              // common in both languages (only when asked for)
};

// Everything the commit of one word works on. W is decision.text.
struct WordCommit {
  char keys[VUPA_KEYS_SIZE];  // K: the raw keys, NUL-terminated
  int key_count;
  const char *term;  // T: the terminator
  Decision decision;
  char reading[VUPA_TEXT_SIZE];  // R: the composed reading in the configured tone style
  bool changed;                  // R differs from K and the word was composed
  double prior;                  // English prior from the languages of the previous words
  int corrected;
  bool relearned;    // the delete-and-retype rule replaced the word
  bool expanded;     // shorthand expanded the word
  bool capitalized;  // the word was capitalised at a sentence start
};

// Language decision on the engine's current keys; following is the character after the word
// (0 while composing). Fills the ambiguous flag only when asked for.
void decide_language(const vupa_engine &e, uint32_t following, bool want_ambiguous, Decision &out);
// English prior of the word being committed, from the languages of the previous words.
double english_prior(const vupa_engine &e);
// True when a lower-case word is a known Vietnamese word.
bool known_vietnamese_word(const char *lower);

bool apply_retype_rule(vupa_engine &e, WordCommit &w);
void apply_corrections(vupa_engine &e, WordCommit &w, vupa_edit &edit);
void expand_shorthand(vupa_engine &e, WordCommit &w);
void second_decision(vupa_engine &e, WordCommit &w, vupa_edit &edit);
void record_suggestion(vupa_engine &e, const WordCommit &w);
void record_learning(vupa_engine &e, const WordCommit &w);
void count_personal(vupa_engine &e);
// Adds 1 to the learned choice of lower-cased keys and sets its value ('v', 'e' or 'n').
void learn_choice(const char *lower_keys, char value);

void vupa_render_preedit(vupa_engine &e, vupa_edit &edit);
void vupa_commit_word(vupa_engine &e, vupa_edit &edit, const char *term);

}  // namespace zelvan
