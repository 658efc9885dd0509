/* Zelvan typing engine: the interface for programs that type through it.
 *
 * This is everything the input method, its tools and the translation client need: an engine
 * record to feed keys to, the edit each key produces, the text services and the data files. The
 * engine's own syllable model, word tables and decision steps are declared apart, for the engine
 * itself and its tests, benchmarks and fuzz targets.
 *
 * The engine is a library of plain functions. Every buffer is fixed in size and owned by the
 * caller; every copy is cut to its buffer and UTF-8 characters are never split. No function
 * raises an error or throws: they return counts, 1 or 0, or -1 for a file that cannot be read or
 * written. Null pointers are accepted everywhere and give 0 (or do nothing). Text is
 * NUL-terminated UTF-8.
 */
#ifndef ZELVAN_VUPA_H
#define ZELVAN_VUPA_H

#include <stddef.h>
#include <stdint.h>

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

/* Sizes of the edit's buffers. */
#define VUPA_COMMIT_SIZE 512
#define VUPA_PREEDIT_SIZE 256

/* Languages of a committed word (vupa_edit.mode). */
#define VUPA_LANG_UNKNOWN 0
#define VUPA_LANG_VI 1
#define VUPA_LANG_FOREIGN 2

/* What the application does to its text after a call: delete `backspace` characters before the
 * caret, insert `commit`, and show `preedit` as the composing text at the caret. */
typedef struct vupa_edit {
  int32_t backspace;               /* characters before the caret to delete first */
  char commit[VUPA_COMMIT_SIZE];   /* text to insert after the deletion (at most 511 bytes) */
  char preedit[VUPA_PREEDIT_SIZE]; /* composing text of the word being typed; empty: none */
  int32_t mode;                    /* VUPA_LANG_* of the committed word */
  int32_t corrected;               /* 1 if a correction, learned choice or shorthand applied */
} vupa_edit;

/* One typing engine: the word in progress and the context of the words before it. Callers hold
 * it by pointer only. */
typedef struct vupa_engine vupa_engine;

/* UTF-8: decodes the character at *cursor and moves the cursor past it. A stray continuation
 * byte or a byte 0xF8-0xFF gives U+FFFD and is skipped alone; a truncated sequence gives U+FFFD
 * and leaves the cursor on the byte that broke it, so a terminating NUL is never skipped. 0 for a
 * null cursor; callers stop at the terminating NUL themselves. */
uint32_t utf8_get(const char **cursor);

/* ---------------------------------------------------------------------------------------------
 * Engine lifecycle and keys.
 *
 * Every key-level call starts by emptying the edit and withdrawing the Tab suggestion, then
 * fills the edit with what the application must do.
 * ------------------------------------------------------------------------------------------- */

/* A new engine with Telex and VUPA_OPT_DEFAULT; null when memory is exhausted. */
vupa_engine *vupa_new(void);
void vupa_free(vupa_engine *e);
/* VUPA_VNI selects VNI; any other value selects Telex. Takes effect from the next key. */
void vupa_set_method(vupa_engine *e, int method);
void vupa_set_options(vupa_engine *e, uint32_t bits);
uint32_t vupa_get_options(const vupa_engine *e);
/* Forgets the word in progress (without committing it) and the sentence context: the caret has
 * moved or the field changed. The languages of the last words are kept. */
void vupa_reset(vupa_engine *e);

/* Types one character.
 * Returns 1 when the engine consumed it; the application then applies the edit and does not
 * insert the character itself:
 *   - a letter a-z or A-Z, or in VNI a digit inside a word: the key joins the word in progress
 *     and edit.preedit shows it (a 49th key first commits the 48 before it through edit.commit).
 *     Right after the terminator of the last committed word was deleted, a key that marks or
 *     tones a letter types on into that word: edit.backspace deletes it and edit.preedit shows
 *     it again with the key applied;
 *   - any other character (space, punctuation, digit, any non-ASCII character): the word in
 *     progress is committed and the character follows it in edit.commit. edit.backspace may ask
 *     to delete text before the word first: a space replaced by punctuation, a word pair
 *     corrected, a word rewritten by a later decision.
 * Returns 0 when the application must insert the character itself, after applying the edit:
 *   - a control character (below 32, or 127): the word in progress is committed in edit.commit;
 *   - Vietnamese input is off (VUPA_OPT_OFF): a word still in progress is committed;
 *   - a null engine or edit (nothing is done). */
int vupa_key(vupa_engine *e, uint32_t cp, vupa_edit *edit);
/* A backspace.
 * Returns 1 when it removed the last key of the word in progress: edit.preedit shows the rest
 * (empty when that was the only key) and the application deletes nothing.
 * Returns 0 when no word is in progress (or for a null engine or edit): the edit is empty and the
 * application deletes the character before the caret itself; the engine only notes the deletion
 * (sentence context, and the count that notices a committed word deleted to be retyped). */
int vupa_backspace(vupa_engine *e, vupa_edit *edit);
/* Commits the word in progress without a terminator (the caret is about to move, the field is
 * losing focus): edit.commit holds the word and edit.backspace what to delete before it; the
 * edit is empty when no word is in progress. Returns nothing. */
void vupa_flush(vupa_engine *e, vupa_edit *edit);

/* ---------------------------------------------------------------------------------------------
 * The Tab suggestion.
 * ------------------------------------------------------------------------------------------- */

/* The character that accepts the suggestion in a text given to vupa_type_char. */
#define VUPA_ACCEPT_SUGGESTION 0x21E5u

/* 1 when the other reading of the word just committed is offered for Tab (copied into buffer
 * when one is given, cut to size - 1 bytes); 0 for a null engine, with suggestions off, or once
 * any key has been typed since. */
int vupa_suggestion(const vupa_engine *e, char *buffer, size_t size);
/* Fills the edit that replaces the committed word and its space with the suggestion, and learns
 * the choice when learning is on. 1 when applied; 0 (edit cleared) when nothing is offered. */
int vupa_accept_suggestion(vupa_engine *e, vupa_edit *edit);

/* ---------------------------------------------------------------------------------------------
 * Text services.
 * ------------------------------------------------------------------------------------------- */

/* One character of a text as if typed, with its own effect folded into the edit: a backspace
 * (8) removes a key of the word in progress or, through edit->backspace, the last committed
 * character; VUPA_ACCEPT_SUGGESTION accepts the suggestion; a key the engine leaves to the
 * application (a line break, a tab, any key while input is off) is appended to edit->commit.
 * Returns 1 when the engine consumed the character. */
int vupa_type_char(vupa_engine *e, uint32_t cp, vupa_edit *edit);
/* Fixes a finished text with the engine's spelling and tone-style options: tone placement,
 * hook/tilde confusion and the correction tables. Text it cannot fix is copied unchanged.
 * Returns the number of fixes; 0 for size 0 or empty input. */
int vupa_fix_text(const vupa_engine *e, const char *input, char *out, size_t size);

/* ---------------------------------------------------------------------------------------------
 * Data files.
 *
 * The word tables are shared by every engine of the process and not synchronised: load them
 * before typing starts; afterwards only typing (on one thread) changes the learned data.
 * ------------------------------------------------------------------------------------------- */

/* Loads the seven data files of a folder (vi.tsv, vi_freq.tsv, en.tsv, corrections.tsv,
 * corrections_ctx.tsv, corrections_keep.tsv, shorthand.tsv), skipping missing ones; returns the
 * entries taken, or -1 when not one of them could be read. */
int vupa_load_data_dir(const char *directory);

/* The shorthand table (abbreviation -> expansion), which the translation client also reads. */
#define VUPA_TABLE_SHORTHAND 's'

/* 1 when the table of that letter holds at least one entry. */
int dict_loaded(int letter);
/* Reads a whole tab-separated file into the table of that letter; returns the lines taken, -1
 * when the file cannot be opened or read completely. */
int vupa_load_dict_file(int letter, const char *path);
/* Called by dict_each for every entry; value is null when the entry has none. The result is
 * ignored, so a callback may return whatever its other uses need. */
typedef int (*dict_each_fn)(const char *key, const char *value, uint32_t count, void *context);
/* Calls fn for every entry of the table in slot order; returns the number of entries visited. */
size_t dict_each(int letter, dict_each_fn fn, void *context);

/* The learned data: choices learned from corrections and the user's word usage counts, saved
 * to a file of the owner alone. */

/* Writes the learned data to path through path + ".tmp", forced to disk and renamed over path
 * only when complete: the old file stays whole until then. Returns the entries written, -1 on
 * any failure (the temporary file is then removed). */
int vupa_user_save(const char *path);
/* Adds the entries of a learned-data file (counts of keys already present are summed); lines
 * that are malformed, truncated or longer than 511 bytes are skipped. Returns the entries taken,
 * -1 when the file cannot be opened or read. */
int vupa_user_load(const char *path);

/* What a learned-data file turned out to be when it was loaded or merged into. */
#define VUPA_USER_OK 0          /* read to its end (or written) */
#define VUPA_USER_ABSENT 1      /* no file at the path */
#define VUPA_USER_UNREADABLE 2  /* the file refused to be read (error holds the errno) */
#define VUPA_USER_NOT_REGULAR 3 /* a folder, device, pipe or socket, or a link to one */
#define VUPA_USER_TOO_LARGE 4   /* larger than VUPA_USER_MAX_BYTES: not loaded */
#define VUPA_USER_UNPARSABLE 5  /* no learned-data header: not a file of ours */
#define VUPA_USER_NEWER 6       /* the header of a later version of the format */
#define VUPA_USER_NO_MEMORY 7   /* memory ran out: the load stopped part way */
#define VUPA_USER_FAILED 8      /* a system call failed (error holds the errno) */
#define VUPA_USER_MAX_BYTES (64L << 20)

struct vupa_user_report {
  int status;  /* VUPA_USER_* */
  int error;   /* the errno for UNREADABLE and FAILED, else 0 */
  int entries; /* entries taken or written */
};

/* vupa_user_load that also says what the file was. Only regular files up to VUPA_USER_MAX_BYTES
 * are read; lines that parse are taken also from an unparsable or newer file. */
int vupa_user_load_report(const char *path, struct vupa_user_report *report);

/* A copy of the learned data, taken on the typing thread, that another thread may save while
 * typing goes on. Null when memory is exhausted. */
typedef struct vupa_user_snapshot vupa_user_snapshot;
vupa_user_snapshot *vupa_user_snapshot_take(void);
void vupa_user_snapshot_free(vupa_user_snapshot *snapshot);
/* Saves the copy as vupa_user_save does (ordering it first, so the copy is not const). With
 * merge set, the entries of the file already at path
 * are kept: each key once, with the larger count, and on a choice the value that goes with it
 * (the copy's on equal counts). Saves of other processes wait for each other, so none drops what
 * another wrote. A file that is unreadable, not regular, unparsable or newer is left untouched
 * and reported. Returns the entries written or -1. */
int vupa_user_snapshot_save(vupa_user_snapshot *snapshot, const char *path, int merge,
                            struct vupa_user_report *report);
void vupa_user_clear(void);
/* The number of learned entries. */
int vupa_user_count(void);

#ifdef __cplusplus
}
#endif

#endif /* ZELVAN_VUPA_H */
