// The process-wide word tables: open addressing with 32-bit FNV-1a and linear probing.
// Shared by the table calls and the data-file loader.
#pragma once

#include "vupa_internal.h"

#include <cstdio>
#include <string>

namespace zelvan {

// One slot: the key, its value and count side by side, so that a probe touches one cache line.
struct Slot {
  char *key;    // NUL-terminated copy in the table's key store, null for an empty slot
  char *value;  // owned copy or null
  uint32_t count;
  uint32_t length;  // of the key, compared before its bytes
};

// Keys are never removed one by one, so their copies live in large blocks freed all at once.
struct KeyBlock {
  KeyBlock *next;
  size_t used, size;
  char *bytes;  // right after the header, in the same allocation
};

struct Table {
  Slot *slots = nullptr;
  size_t capacity = 0;  // 0 or a power of two, at least 1024
  size_t size = 0;
  uint64_t total = 0;
  KeyBlock *keys = nullptr;
  size_t values = 0;      // slots with a value
  Slot *spare = nullptr;  // zeroed slots of the first capacity, kept by a clear for the next fill
  KeyBlock *spare_keys = nullptr;  // an emptied key block of the usual size, kept likewise
};

// The table of a letter, or null for a letter that names none.
Table *table_of(int letter);
// Empties the slots of a table that holds few keys, finding each key again from the key store
// instead of clearing every slot; false (nothing changed) when it holds too many.
bool clear_few_slots(Table &t);
// Slot holding the key, or -1.
long find_slot(const Table &t, const char *key, size_t len);
// Slot of the key, inserted with count 0 and no value when absent; grows the table first when
// capacity < 2 * size + 2. -1 for an empty key or exhausted memory.
long insert_key(Table &t, const char *key, size_t len);
// Replaces the value of a slot with a copy; false (old value kept) when memory is exhausted.
bool set_value(Table &t, long slot, const char *value, size_t len);
uint32_t add_saturated(uint32_t count, uint64_t more);
uint64_t add_saturated64(uint64_t total, uint64_t more);
// Reads the rest of an open file into bytes; false on a read error or exhausted memory.
bool read_all(FILE *f, std::string &bytes);
// How opening a file for reading went, for callers that report the reason.
enum class OpenResult { kOpened, kOpenFailed, kNotRegular, kFailed };
// Opens a file for reading, closed on exec, only when it is a regular file: a pipe or a device
// would block or never end, and opening without blocking keeps even the open from waiting on a
// pipe. On failure *f is null and error holds errno (0 for a file that is not regular).
OpenResult open_regular(const char *path, const char *mode, FILE **f, int &error);
// Changes whenever a key, a value or a count of any table changes, so that what was looked up
// before can be known to still hold.
uint64_t dict_generation();
// Changes whenever a table other than the learned choices and the personal counts changes: what
// was looked up in the word tables alone stays true while it stays the same.
uint64_t dict_word_tables_generation();
// Any table may have changed.
void note_tables_changed();
// The table changed.
void note_change(const Table &t);
// Number of slots, for tests of the growth rule.
size_t dict_capacity(int letter);

}  // namespace zelvan
