// The engine's own interface: the engine record, the syllable model, the word tables and the
// steps of the language decision, for the engine's files and its tests, benchmarks and fuzz
// targets. Programs that type through the engine use <zelvan/vupa.h> alone.
#pragma once

#include <stdio.h>
#include <zelvan/vupa.h>

/* Capacities. */
#define VUPA_MAX_KEYS 48 /* raw keys of one word */
#define V_MAX_LETTERS 32 /* letters of one syllable; longer words are never composed */
#define VUPA_WORD_SIZE 96
#define VUPA_TEXT_SIZE 256
#define VUPA_KEYS_SIZE 49

/* Diacritic marks of a letter. */
#define V_MARK_NONE 0
#define V_MARK_HAT 1    /* circumflex: â ê ô */
#define V_MARK_BREVE 2  /* ă */
#define V_MARK_HORN 3   /* ơ ư */
#define V_MARK_STROKE 4 /* đ */

extern "C" {

typedef struct v_letter {
  uint8_t base;  /* lower-case ASCII base letter (or another ASCII byte, rendered as itself) */
  uint8_t mark;  /* V_MARK_* */
  uint8_t upper; /* 1 when shown in upper case */
} v_letter;

typedef struct v_syllable {
  v_letter letters[V_MAX_LETTERS];
  int32_t count; /* 0..32 */
  uint32_t tone; /* zelvan::Tone */
} v_syllable;

typedef struct vupa_compose_stats {
  int32_t tone_undone;
  int32_t hat_undone;
  int32_t horn_undone;
  int32_t stroke_undone;
  int32_t horn_u_pos;    /* index of the ư made by a lone Telex w, -1 if none */
  int32_t prev_key;      /* previous key of the word, lower-cased */
  int32_t undo_adjacent; /* a mark or tone was cancelled by its key typed twice in a row */
  int32_t undo_later;    /* ... by a key that was not directly repeated */
  int32_t mark_adjacent; /* a mark was placed on a letter equal to the previous key (aa, ow, dd) */
  int32_t mark_later;    /* ... on a letter that was not the previous key (ana) */
  int32_t tone_count;    /* times a tone was set or changed */
  int32_t strict;
} vupa_compose_stats;

/* The engine record. Each group of fields is changed only by the file that owns it (see
 * pipeline.h); everything else reads it. */
struct vupa_engine {
  int32_t method;   /* set by the public calls */
  uint32_t options; /* set by the public calls */
  char keys[52];    /* engine.cpp: raw keys of the current word, not terminated, at most 48 */
  int32_t key_count;
  char prev_word[VUPA_WORD_SIZE]; /* commit.cpp: the words before the caret */
  char prev_prev_word[VUPA_WORD_SIZE];
  int32_t auto_space; /* commit.cpp: sentence punctuation */
  int32_t sentence_end;
  int32_t capitalize_next;
  uint32_t punct_for_space; /* the punctuation that just took the place of a word's space, or 0 */
  char suggestion[VUPA_TEXT_SIZE]; /* suggest.cpp: the Tab suggestion */
  char suggestion_keys[VUPA_KEYS_SIZE];
  char suggestion_lang;
  int32_t suggestion_backspace;
  char suggestion_tail[8];
  int32_t space_before; /* commit.cpp: the words before the caret */
  int32_t last_lang;
  int32_t lang_before;
  int32_t lang_before2;
  uint32_t last_char; /* commit.cpp: the characters around the word */
  uint32_t char_before_word;
  int32_t last_all_caps; /* commit.cpp: the words before the caret */
  int32_t caps_run;
  char retype_keys[VUPA_KEYS_SIZE]; /* learn.cpp: a committed word deleted and typed again */
  char retype_marker;               /* zelvan::RetypeMarker */
  int32_t retype_chars;
  int32_t retype_deleted;
  int32_t retype_state; /* zelvan::RetypeState */
  int32_t pending;      /* pending.cpp: the second decision on an ambiguous word */
  char pending_keys_lower[VUPA_KEYS_SIZE];
  char pending_keys[VUPA_KEYS_SIZE];
  char pending_vi_lower[VUPA_TEXT_SIZE];
  char pending_vi_other[VUPA_TEXT_SIZE];
  char pending_vi[VUPA_TEXT_SIZE];
  double pending_prior;
  int32_t pending_adjacent;
  char pending_lang; /* zelvan::Choice */
  char pending_output[VUPA_TEXT_SIZE];
  char pending_after[VUPA_TEXT_SIZE];
  int32_t pending_after_words;
  int32_t pending_caps;
  int32_t pending_capitalized;
  char personal_pending[VUPA_TEXT_SIZE]; /* learn.cpp: the word whose usage is counted next */
  char reopen_keys[VUPA_KEYS_SIZE];      /* reopen.cpp: the last committed word, to type on */
  int32_t reopen_word_chars;             /* its characters as committed; 0: nothing to reopen */
  int32_t reopen_term_chars;             /* characters of its terminator */
  int32_t reopen_deleted;                /* backspaces since its commit */
  uint32_t reopen_char_before;           /* the character before it */
  int32_t reopen_capitalized;            /* it was capitalised at a sentence start */
};

/* UTF-8 helpers. */
int utf8_put(uint32_t cp, char *dst, size_t len);
size_t utf8_count(const char *text);

/* Syllable model. */
int v_is_vowel(v_letter letter);
int v_parse(const char *text, v_syllable *out);
/* Nucleus bounds [start, end); returns 1 when the syllable is well formed (ok flag). */
int v_segment(const v_syllable *s, int *start, int *end);
int v_tone_pos(const v_syllable *s, int old_style);
void v_normalize(v_syllable *s);
int v_valid(const v_syllable *s);
int v_plausible(const v_syllable *s);
int v_spell_rules(v_syllable *s);
size_t v_render(const v_syllable *s, int old_style, char *buf, size_t size);
size_t v_render_lower(const v_syllable *s, int old_style, char *buf, size_t size);
size_t v_plain(const v_syllable *s, int first, int end, char *buf, size_t size);

/* Composition of the current word's keys. */
void vupa_compose(const vupa_engine *e, v_syllable *out, vupa_compose_stats *stats, int strict);

/* ---------------------------------------------------------------------------------------------
 * Word tables.
 *
 * Ten process-wide hash tables, each named by one lower-case letter (zelvan::TableLetter). A call
 * with any other letter does nothing and returns 0 or null. The tables are not synchronised:
 * fill them before typing starts, then change only the learned choices and the personal usage,
 * on the typing thread.
 * ------------------------------------------------------------------------------------------- */

/* Inserts key if absent, replaces its value when value is given, adds count to its count and to
 * the table's total (both saturate). 1 on success; 0 for an empty key, an unknown letter or
 * exhausted memory. */
int dict_add(int letter, const char *key, const char *value, uint32_t count);
int dict_has(int letter, const char *key);
const char *dict_val(int letter, const char *key);
/* The fix of a wrong word or word pair in the corrections table, or null. */
const char *dict_fix(const char *key);
uint32_t dict_raw_count(int letter, const char *key);
/* The stored count, at least 1 for a present key, 0 when absent. For the syllables: 0 when the
 * syllable is not in the table, else its count in the frequencies (at least 1), or 1 when the
 * frequencies lack it. */
uint32_t dict_count(int letter, const char *key);
uint64_t dict_sum(int letter);
size_t dict_size(int letter);
/* The denominator of frequencies, at least 1: the total of the frequencies for the syllables,
 * the table's own total for the other nine tables, and 1 for any other letter. */
uint64_t dict_total(int letter);
void dict_clear(int letter);
/* The engine's file-open call: fopen with the descriptor closed on exec, so that helper
 * programs started later do not inherit it. A mode that only reads opens regular files alone
 * (null for a pipe, a device or a folder), without blocking on the open. */
FILE *dict_fopen(const char *path, const char *mode);

/* Loads tab-separated lines into a table; returns the number of lines taken into it. */
int vupa_load_dict(int letter, const char *bytes, size_t length);

/* ---------------------------------------------------------------------------------------------
 * Case of words.
 * ------------------------------------------------------------------------------------------- */

/* Writes replacement with the capitalisation of model: every syllable of it in capitals when
 * model is all capitals, else its first letter upper case when model's is, else lower case.
 * Syllables come out in the new tone style (hoà); words that are not syllables are copied as
 * written. Words are separated by single spaces; a word that does not fit in size - 1 bytes is
 * dropped with everything after it. */
void vupa_case_transfer(const char *model, const char *replacement, char *out, size_t size);
/* The lower-case form: a syllable re-rendered in the new tone style, any other word with A-Z
 * lower-cased. Cut to size - 1 bytes. */
void vupa_lower_form(const char *word, char *out, size_t size);
/* Upper-cases the first letter in place when it is one of the 93 letters of the Vietnamese
 * alphabet; the text keeps its length. */
void vupa_capitalize(char *text);
/* 1 when every letter of the word is upper case; an empty word and a lone capital count. */
int vupa_is_all_caps(const char *word);

/* ---------------------------------------------------------------------------------------------
 * Language decision and spelling repair.
 *
 * For every word the engine chooses between the Vietnamese reading of the keys and the keys as
 * typed, from the composed syllable, the word tables, the learned tables, the languages of the
 * previous words and the characters around the word.
 * ------------------------------------------------------------------------------------------- */

/* Decides the engine's current word. following is the character after the word (0 while it is
 * still being typed). text receives the word to show or commit (VUPA_TEXT_SIZE bytes); mode is a
 * VUPA_LANG_* value; fixed is 1 when a spelling repair produced the text; reason is a
 * zelvan::DecisionReason. ambiguous, when not null, is set to 1 for a word that is both a common
 * Vietnamese and an English word. Null outputs other than ambiguous make it do nothing. */
void vupa_decide(const vupa_engine *e, uint32_t following, char *text, int *mode, int *fixed,
                 int *reason, int *ambiguous);
/* 1 when the lower-cased keys kl, read as a foreign word, win over the Vietnamese readings v1
 * and v2 (v2 may be null), given whether a mark came from a doubled key and the English
 * prior of the word (between 0 and 1). The engine supplies the options (learned usage counts
 * only with VUPA_OPT_LEARN); a null engine counts as no options. */
int vupa_english_wins(const vupa_engine *e, const char *kl, const char *v1, const char *v2,
                      int adjacent, double prior);
/* When neither tone style of the syllable is a known Vietnamese word and the other of hook above
 * and tilde makes one, swaps the tone and returns 1; otherwise leaves it and returns 0. */
int vupa_fix_hoi_nga(v_syllable *s);
/* Characters before the caret that a later second decision may still rewrite: the pending
 * ambiguous word, the text typed after it and the space between, or a word and the _ - . that
 * glues it to the word being typed; 0 when nothing is pending. */
int vupa_lookahead_chars(const vupa_engine *e);

/* Types a whole text (vupa_type_char for every character, then a flush) and writes only the
 * committed text, cut to size - 1 bytes. Returns its length; 0 when size is 0. */
size_t vupa_convert(vupa_engine *e, const char *input, char *out, size_t size);

}  // extern "C"

namespace zelvan {

// The letters that name the word tables.
enum TableLetter : int {
  kTableSyllables = 'v',    // Vietnamese syllables
  kTableIrregular = 'l',    // Vietnamese words that break the spelling rules (Đắk, Krông)
  kTableFrequencies = 'f',  // syllable frequencies
  kTableOtherWords = 'r',   // a-z words of Vietnamese text that are not syllables
  kTableEnglish = 'e',      // English words
  kTableCorrections = 'c',  // wrong words and word pairs with their fixes
  kTableKeepPairs = 'k',    // pairs that a pair correction leaves alone
  kTableShorthand = VUPA_TABLE_SHORTHAND,  // shorthand and its expansion
  kTableLearned = 'o',                     // learned choices: lower-cased keys -> Choice
  kTablePersonal = 'p',                    // personal usage: lower-case word -> times used
  kTablePairs = 'b',         // syllable pairs of Vietnamese text: "syllable syllable" -> count
  kTableEnglishPairs = 'g',  // word pairs of English text: "word word" -> count
};

// The value of a learned choice, and the language a second reading stands for.
enum Choice : char {
  kChoiceVietnamese = 'v',   // the Vietnamese reading of the keys
  kChoiceAsTyped = 'e',      // the keys as typed
  kChoiceNoShorthand = 'n',  // the keys without their shorthand expansion
};

// Reason codes of a language decision (vupa_decide).
enum DecisionReason : int {
  kReasonDefault = 0,
  kReasonForeign = 1,     // a foreign word
  kReasonAsTyped = 2,     // left as typed: code-like context, capitals, too many keys
  kReasonUndecided = 3,   // not settled: the word in progress may still go either way
  kReasonBothTables = 4,  // known to both word tables, decided by their frequencies
};

// Tones of a syllable (v_syllable.tone).
enum Tone : uint32_t {
  kToneLevel = 0,  // ngang
  kToneAcute = 1,  // sắc
  kToneGrave = 2,  // huyền
  kToneHook = 3,   // hỏi, the hook above
  kToneTilde = 4,  // ngã
  kToneDot = 5,    // nặng, the dot below
};

}  // namespace zelvan
