// Internal steps of the key pipeline: the language decision, the commit of a word and the
// commit-time services (corrections, learning, shorthand, second decision, suggestion).
#pragma once

#include "vupa_internal.h"

namespace zelvan {

// English priors of a word from the language of the word before it; 0.55 and 0.25 stand in when
// that word's language is unknown, from the language of the one before.
inline constexpr double kPriorAfterForeign = 0.85;
inline constexpr double kPriorAfterVietnamese = 0.1;
inline constexpr double kPriorForeignBefore = 0.55;
inline constexpr double kPriorUnknown = 0.25;

// Where the deletion of the last committed word stands (vupa_engine.retype_state).
enum RetypeState : int32_t {
  kRetypeNone = 0,     // nothing to relearn
  kRetypeArmed = 1,    // the last commit may still be deleted and typed again
  kRetypeDeleted = 2,  // exactly the last commit and its terminator were deleted
};

// How the last commit came out (vupa_engine.retype_marker): what retyping its keys corrects.
enum RetypeMarker : char {
  kRetypeShorthand = 's',   // a shorthand expansion
  kRetypeVietnamese = 'v',  // a reading that differs from the keys
  kRetypeAsTyped = 'e',     // the keys as typed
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
  bool doubled;                  // a mark came from a doubled key (aa, ow, dd)
  int corrected;
  bool relearned;    // the delete-and-retype rule replaced the word
  bool expanded;     // shorthand expanded the word
  bool capitalized;  // the word was capitalised at a sentence start
};

// Language decision on the engine's current keys, with its ambiguous flag; following is the
// character after the word (0 while composing). Valid until the next call on the engine.
const Decision &decide_language(const vupa_engine &e, uint32_t following);
// True when the lower-cased key sets a tone in the typing method.
bool is_tone_key(int method, char key);
// True when the key marks or tones a letter in the typing method instead of adding one.
bool is_command_key(int method, char key);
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
// The usage of the word committed last is not counted: it is being typed again.
void forget_personal(vupa_engine &e);
// Adds 1 to the learned choice of lower-cased keys and sets its value ('v', 'e' or 'n').
void learn_choice(const char *lower_keys, char value);

void vupa_render_preedit(vupa_engine &e, vupa_edit &edit);
void vupa_commit_word(vupa_engine &e, vupa_edit &edit, const char *term);

// Each group of engine state changes only in the file that owns it; other files go through
// these calls. Method and options change only through the public calls.

// engine.cpp, the keys of the word in progress: the word is done with.
void drop_keys(vupa_engine &e);

// commit.cpp, the context of the words before the caret and the characters around them.
void forget_context(vupa_engine &e);   // the caret moved: nothing is before it
void note_deletion(vupa_engine &e);    // a character before the caret was deleted
void note_word_start(vupa_engine &e);  // the first key of a word
void note_char_before_caret(vupa_engine &e, uint32_t cp);  // inserted by the application
void note_last_language(vupa_engine &e, int lang);  // a second decision changed the last word
// The suggestion replaced the last word with word; auto_space when punctuation may replace the
// space after it.
void note_accepted(vupa_engine &e, const vupa_edit &edit, const char *word, bool auto_space);
// The last committed word is typed on: the words before the caret are as before its commit.
void note_word_reopened(vupa_engine &e, uint32_t char_before, bool capitalized);

// learn.cpp, the deletion and retyping of the last commit, and the usage counted next.
void retype_forget(vupa_engine &e);
void retype_note_word_start(vupa_engine &e);
void retype_note_backspace(vupa_engine &e);
bool retype_ready(const vupa_engine &e);
// With VUPA_OPT_LEARN, counts the usage of the word committed last; then forgets it.
void count_personal(vupa_engine &e);
// The word committed last, whose usage is counted next, was replaced by text.
void replace_personal(vupa_engine &e, const char *text);

// reopen.cpp, typing on into the last committed word after deleting its terminator.
void note_reopenable(vupa_engine &e, const WordCommit &w);
void forget_reopen(vupa_engine &e);
void reopen_note_backspace(vupa_engine &e);
// True when the key, typed now, continues the last committed word.
bool may_reopen(const vupa_engine &e, uint32_t cp);
// Sets the edit to delete the committed word and returns its keys, to be typed on.
const char *reopen_word(vupa_engine &e, vupa_edit &edit);

// pending.cpp, the second decision: nothing is pending any more.
void drop_pending(vupa_engine &e);
// True when the word waiting for its second decision was typed in capitals, left as typed, and
// would read as Vietnamese next to a Vietnamese word.
bool pending_capitals_read_vietnamese(const vupa_engine &e);

// suggest.cpp, the Tab suggestion: withdrawn.
void withdraw_suggestion(vupa_engine &e);

}  // namespace zelvan
