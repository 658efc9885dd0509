/* Zelvan typing engine: the flat, C-compatible interface.
 *
 * The engine is a library of plain functions over plain records. Every buffer is fixed in size
 * and owned by the caller; every copy is cut to its buffer and UTF-8 characters are never split.
 * No function raises an error or throws: they return counts, 1 or 0. Null pointers are accepted
 * everywhere and give 0 (or do nothing). Text is NUL-terminated UTF-8.
 */
#ifndef ZELVAN_VUPA_H
#define ZELVAN_VUPA_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Typing methods. */
#define VUPA_TELEX 0
#define VUPA_VNI 1

/* Option bits (vupa_set_options). */
#define VUPA_OPT_AUTOLANG 1u   /* leave foreign (English) words as typed */
#define VUPA_OPT_SPELL 2u      /* spelling repairs and correction tables */
#define VUPA_OPT_OLDTONE 4u    /* old tone placement: òa, ùy instead of oà, uỳ */
#define VUPA_OPT_OFF 8u        /* Vietnamese input off: keys pass through */
#define VUPA_OPT_LEARN 16u     /* learn from corrections, count used words */
#define VUPA_OPT_SHORTHAND 32u /* expand shorthand */
#define VUPA_OPT_PUNCT 64u     /* sentence punctuation and capitalisation */
#define VUPA_OPT_SUGGEST 128u  /* offer the other reading of an ambiguous word for Tab */
#define VUPA_OPT_DEFAULT 211u

/* Capacities. */
#define VUPA_MAX_KEYS 48 /* raw keys of one word */
#define V_MAX_LETTERS 32 /* letters of one syllable; longer words are never composed */
#define VUPA_COMMIT_SIZE 512
#define VUPA_PREEDIT_SIZE 256
#define VUPA_WORD_SIZE 96
#define VUPA_TEXT_SIZE 256
#define VUPA_KEYS_SIZE 49

/* Diacritic marks of a letter. */
#define V_MARK_NONE 0
#define V_MARK_HAT 1    /* circumflex: â ê ô */
#define V_MARK_BREVE 2  /* ă */
#define V_MARK_HORN 3   /* ơ ư */
#define V_MARK_STROKE 4 /* đ */

/* Languages of a committed word (vupa_edit.mode). */
#define VUPA_LANG_UNKNOWN 0
#define VUPA_LANG_VI 1
#define VUPA_LANG_FOREIGN 2

typedef struct v_letter {
  uint8_t base;  /* lower-case ASCII base letter (or another ASCII byte, rendered as itself) */
  uint8_t mark;  /* V_MARK_* */
  uint8_t upper; /* 1 when shown in upper case */
} v_letter;

typedef struct v_syllable {
  v_letter letters[V_MAX_LETTERS];
  int32_t count; /* 0..32 */
  uint32_t tone; /* 0 level, 1 acute, 2 grave, 3 hook above, 4 tilde, 5 dot below */
} v_syllable;

typedef struct vupa_edit {
  int32_t backspace;               /* characters before the caret to delete first */
  char commit[VUPA_COMMIT_SIZE];   /* text to insert after the deletion (at most 511 bytes) */
  char preedit[VUPA_PREEDIT_SIZE]; /* composing text of the word being typed; empty: none */
  int32_t mode;                    /* VUPA_LANG_* of the committed word */
  int32_t corrected;               /* 1 if a correction, learned choice or shorthand applied */
} vupa_edit;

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

typedef struct vupa_engine {
  int32_t method;
  uint32_t options;
  char keys[52]; /* raw keys of the current word, not terminated, at most 48 used */
  int32_t key_count;
  char prev_word[VUPA_WORD_SIZE];
  char prev_prev_word[VUPA_WORD_SIZE];
  int32_t auto_space;
  int32_t sentence_end;
  int32_t capitalize_next;
  char suggestion[VUPA_TEXT_SIZE];
  char suggestion_keys[VUPA_KEYS_SIZE];
  char suggestion_lang;
  int32_t suggestion_backspace;
  char suggestion_tail[8];
  int32_t space_before;
  int32_t last_lang;
  int32_t lang_before;
  int32_t lang_before2;
  uint32_t last_char;
  uint32_t char_before_word;
  int32_t last_all_caps;
  int32_t caps_run;
  char retype_keys[VUPA_KEYS_SIZE];
  char retype_marker;
  int32_t retype_chars;
  int32_t retype_deleted;
  int32_t retype_state;
  int32_t pending;
  char pending_keys_lower[VUPA_KEYS_SIZE];
  char pending_keys[VUPA_KEYS_SIZE];
  char pending_vi_lower[VUPA_TEXT_SIZE];
  char pending_vi_other[VUPA_TEXT_SIZE];
  char pending_vi[VUPA_TEXT_SIZE];
  double pending_prior;
  int32_t pending_adjacent;
  char pending_lang;
  char pending_output[VUPA_TEXT_SIZE];
  char pending_after[VUPA_TEXT_SIZE];
  int32_t pending_after_words;
  int32_t pending_caps;
  int32_t pending_capitalized;
  char personal_pending[VUPA_TEXT_SIZE];
} vupa_engine;

/* UTF-8 helpers. */
int utf8_put(uint32_t cp, char *dst, size_t len);
uint32_t utf8_get(const char **cursor);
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

/* Engine lifecycle and key-level calls. */
vupa_engine *vupa_new(void);
void vupa_free(vupa_engine *e);
void vupa_set_method(vupa_engine *e, int method);
void vupa_set_options(vupa_engine *e, uint32_t bits);
uint32_t vupa_get_options(const vupa_engine *e);
void vupa_reset(vupa_engine *e);
int vupa_key(vupa_engine *e, uint32_t cp, vupa_edit *edit);
int vupa_backspace(vupa_engine *e, vupa_edit *edit);
void vupa_flush(vupa_engine *e, vupa_edit *edit);

/* ---------------------------------------------------------------------------------------------
 * Word tables and data files.
 *
 * Ten process-wide hash tables, each named by one lower-case letter: 'v' Vietnamese syllables,
 * 'l' Vietnamese words that break the spelling rules, 'f' syllable frequencies, 'r' a-z words of
 * Vietnamese text that are not syllables, 'e' English words, 'c' corrections, 'k' pairs a pair
 * correction leaves alone, 's' shorthand, 'o' learned choices, 'p' personal word usage. A call
 * with any other letter does nothing and returns 0 or null. The tables are not synchronised:
 * fill them before typing starts, then change only 'o' and 'p', on the typing thread.
 * ------------------------------------------------------------------------------------------- */

/* Called by dict_each for every entry; value is null when the entry has none. The result is
 * ignored, so a callback may return whatever its other uses need. */
typedef int (*dict_each_fn)(const char *key, const char *value, uint32_t count, void *context);

/* Inserts key if absent, replaces its value when value is given, adds count to its count and to
 * the table's total (both saturate). 1 on success; 0 for an empty key, an unknown letter or
 * exhausted memory. */
int dict_add(int letter, const char *key, const char *value, uint32_t count);
int dict_has(int letter, const char *key);
const char *dict_val(int letter, const char *key);
/* The fix of a wrong word or word pair in the corrections table 'c', or null. */
const char *dict_fix(const char *key);
uint32_t dict_raw_count(int letter, const char *key);
/* The stored count, at least 1 for a present key, 0 when absent. For 'v': 0 when the syllable is
 * not in 'v', else its count in 'f' (at least 1), or 1 when 'f' lacks it. */
uint32_t dict_count(int letter, const char *key);
uint64_t dict_sum(int letter);
size_t dict_size(int letter);
int dict_loaded(int letter);
/* The denominator of frequencies, at least 1: the total of 'f' for 'v', the table's own total
 * for c e f k l o p r s, and 1 for any other letter. */
uint64_t dict_total(int letter);
/* Calls fn for every entry in slot order; returns the number of entries visited. */
size_t dict_each(int letter, dict_each_fn fn, void *context);
void dict_clear(int letter);
/* The engine's file-open call: fopen with the descriptor closed on exec, so that helper
 * programs started later do not inherit it. */
FILE *dict_fopen(const char *path, const char *mode);

/* Loads tab-separated lines into a table; returns the number of lines taken into it. */
int vupa_load_dict(int letter, const char *bytes, size_t length);
/* Reads a whole file and loads it; -1 when it cannot be opened or read completely. */
int vupa_load_dict_file(int letter, const char *path);
/* Loads the seven data files of a folder (vi.tsv, vi_freq.tsv, en.tsv, corrections.tsv,
 * corrections_ctx.tsv, corrections_keep.tsv, shorthand.tsv), skipping missing ones; returns the
 * entries taken, or -1 when not one of them could be read. */
int vupa_load_data_dir(const char *directory);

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
 * VUPA_LANG_* value; fixed is 1 when a spelling repair produced the text; reason is 0 default,
 * 1 foreign word, 2 left as typed (code-like context, capitals, too many keys), 3 undecided,
 * 4 known to both word tables. ambiguous, when not null, is set to 1 for a word that is both a
 * common Vietnamese and an English word. Null outputs other than ambiguous make it do nothing. */
void vupa_decide(const vupa_engine *e, uint32_t following, char *text, int *mode, int *fixed,
                 int *reason, int *ambiguous);
/* 1 when the keys keys_lower, read as a foreign word, win over the Vietnamese readings reading
 * and other (other may be null), given whether a mark came from a doubled key and the English
 * prior of the word (between 0 and 1). The engine supplies the options (learned usage counts
 * only with VUPA_OPT_LEARN); a null engine counts as no options. */
int vupa_english_wins(const vupa_engine *e, const char *keys_lower, const char *reading,
                      const char *other, int adjacent, double prior);
/* When neither tone style of the syllable is a known Vietnamese word and the other of hook above
 * and tilde makes one, swaps the tone and returns 1; otherwise leaves it and returns 0. */
int vupa_fix_hoi_nga(v_syllable *s);
/* Characters before the caret that a later second decision may still rewrite: the pending
 * ambiguous word, the text typed after it and the space between; 0 when nothing is pending. */
int vupa_lookahead_chars(const vupa_engine *e);

/* ---------------------------------------------------------------------------------------------
 * Learned data.
 *
 * The learned choices 'o' (lower-cased keys -> v: Vietnamese reading, e: as typed, n: no
 * shorthand) and the personal usage counts 'p' (lower-case word -> times used) are saved to a
 * file of the owner alone. These calls work on the process-wide tables and take no engine.
 * ------------------------------------------------------------------------------------------- */

/* Writes the learned data to path through path + ".tmp", forced to disk and renamed over path
 * only when complete: the old file stays whole until then. Returns the entries written, -1 on
 * any failure (the temporary file is then removed). */
int vupa_user_save(const char *path);
/* Adds the entries of a learned-data file (counts of keys already present are summed); lines
 * that are malformed, truncated or longer than 511 bytes are skipped. Returns the entries taken,
 * -1 when the file cannot be opened or read. */
int vupa_user_load(const char *path);
void vupa_user_clear(void);
/* Keys in 'o' plus keys in 'p'. */
int vupa_user_count(void);

/* ---------------------------------------------------------------------------------------------
 * Suggestions, text conversion and sentence fixing.
 * ------------------------------------------------------------------------------------------- */

/* The character that accepts the suggestion in a text given to vupa_convert or vupa_type_char. */
#define VUPA_ACCEPT_SUGGESTION 0x21E5u

/* 1 when the other reading of the word just committed is offered for Tab (copied into buffer
 * when one is given, cut to size - 1 bytes); 0 for a null engine, with suggestions off, or once
 * any key has been typed since. */
int vupa_suggestion(const vupa_engine *e, char *buffer, size_t size);
/* Fills the edit that replaces the committed word and its space with the suggestion, and learns
 * the choice when learning is on. 1 when applied; 0 (edit cleared) when nothing is offered. */
int vupa_accept_suggestion(vupa_engine *e, vupa_edit *edit);
/* One character of a text as if typed, with its own effect folded into the edit: a backspace
 * removes a key of the word in progress or, through edit->backspace, the last committed
 * character; VUPA_ACCEPT_SUGGESTION accepts the suggestion; a key the engine leaves to the
 * application (a line break, a tab, any key while input is off) is appended to edit->commit.
 * Returns 1 when the engine consumed the character. */
int vupa_type_char(vupa_engine *e, uint32_t cp, vupa_edit *edit);
/* Types a whole text (vupa_type_char for every character, then a flush) and writes only the
 * committed text, cut to size - 1 bytes. Returns its length; 0 when size is 0. */
size_t vupa_convert(vupa_engine *e, const char *input, char *out, size_t size);
/* Fixes a finished text with the engine's spelling and tone-style options: tone placement,
 * hook/tilde confusion and the correction tables. Text it cannot fix is copied unchanged.
 * Returns the number of fixes; 0 for size 0 or empty input. */
int vupa_fix_text(const vupa_engine *e, const char *input, char *out, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* ZELVAN_VUPA_H */
