// The word tables and the dict_ calls. Lookups hash the key and probe a short run of slots
// without allocating; keys compare by length first.
#include "dict.h"

#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fnv.h"
#include "prefix_filter.h"

using namespace zelvan;

namespace zelvan {
namespace {

constexpr char kLetters[] = {kTableSyllables,
                             kTableIrregular,
                             kTableFrequencies,
                             kTableOtherWords,
                             kTableEnglish,
                             kTableCorrections,
                             kTableKeepPairs,
                             kTableShorthand,
                             kTableLearned,
                             kTablePersonal,
                             kTablePairs,
                             kTableEnglishPairs,
                             '\0'};
constexpr size_t kFirstCapacity = 1024;
Table g_tables[sizeof kLetters - 1];
uint64_t g_generation = 0;
// Changes of the tables that typing does not change: all but the learned choices and the
// personal counts, which change with most committed words.
uint64_t g_word_tables_generation = 0;
// The English table is looked up with the keys of every word being typed, most of them no English
// word: what its keys begin with answers most of those lookups without a probe.
PrefixFilter g_english_prefixes;

PrefixFilter *prefixes_of(const Table &t) {
  return &t == table_of(kTableEnglish) ? &g_english_prefixes : nullptr;
}

constexpr size_t kKeyBlockSize = size_t{64} * 1024;

constexpr size_t kHugePage = size_t{2} * 1024 * 1024;

// Zeroed slots. Large arrays are aligned to and advised as huge pages: filling a big table then
// takes a few page faults instead of thousands, which dominate loading on virtual machines.
Slot *alloc_slots(size_t capacity) {
  size_t bytes = capacity * sizeof(Slot);
  if (bytes < kHugePage) return static_cast<Slot *>(std::calloc(capacity, sizeof(Slot)));
  bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void *memory = std::aligned_alloc(kHugePage, bytes);
  if (!memory) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  return static_cast<Slot *>(std::memset(memory, 0, bytes));
}

size_t free_slot(const Table &t, const char *key, size_t len) {
  size_t mask = t.capacity - 1;
  size_t i = fnv1a(key, len) & mask;
  while (t.slots[i].key != nullptr) i = (i + 1) & mask;
  return i;
}

// Moves every entry into a slot array of twice the capacity; false when memory is exhausted.
bool grow(Table &t) {
  size_t capacity = t.capacity ? t.capacity * 2 : kFirstCapacity;
  Slot *slots = capacity == kFirstCapacity && t.spare ? t.spare : alloc_slots(capacity);
  if (!slots) return false;
  if (slots == t.spare) t.spare = nullptr;
  Table bigger = t;
  bigger.slots = slots;
  bigger.capacity = capacity;
  for (size_t i = 0; i < t.capacity; ++i) {
    if (t.slots[i].key != nullptr)
      slots[free_slot(bigger, t.slots[i].key, t.slots[i].length)] = t.slots[i];
  }
  std::free(t.slots);
  t = bigger;
  return true;
}

// A NUL-terminated copy of the key in the table's key store, or null.
char *store_key(Table &t, const char *key, size_t len) {
  KeyBlock *block = t.keys;
  if (!block || block->size - block->used < len + 1) {
    size_t size = len + 1 > kKeyBlockSize ? len + 1 : kKeyBlockSize;
    bool reuse = size == kKeyBlockSize && t.spare_keys;
    block = reuse ? t.spare_keys : static_cast<KeyBlock *>(std::malloc(sizeof(KeyBlock) + size));
    if (!block) return nullptr;
    if (reuse) t.spare_keys = nullptr;
    *block = KeyBlock{t.keys, 0, size, reinterpret_cast<char *>(block + 1)};
    t.keys = block;
  }
  char *copy = block->bytes + block->used;
  std::memcpy(copy, key, len);
  copy[len] = '\0';
  block->used += len + 1;
  return copy;
}

char *copy_bytes(const char *text, size_t len) {
  char *copy = static_cast<char *>(std::malloc(len + 1));
  if (copy) {
    if (len) std::memcpy(copy, text, len);  // an empty value may come without bytes
    copy[len] = '\0';
  }
  return copy;
}

}  // namespace

Table *table_of(int letter) {
  // Every byte's table index, -1 for a letter that names none: this runs on every lookup.
  static constexpr auto kIndex = [] {
    std::array<int8_t, 256> index{};
    index.fill(-1);
    for (size_t i = 0; kLetters[i]; ++i)
      index[static_cast<unsigned char>(kLetters[i])] = static_cast<int8_t>(i);
    return index;
  }();
  int at = letter > 0 && letter < 256 ? kIndex[static_cast<size_t>(letter)] : -1;
  return at >= 0 ? &g_tables[at] : nullptr;
}

// The slot holding the key or, when it is absent, the empty slot that ends its probe run (keys
// are never removed, so a present key always comes before that slot).
size_t probe_from(const Table &t, const char *key, size_t len, uint32_t hash) {
  size_t mask = t.capacity - 1;
  size_t i = hash & mask;
  for (; t.slots[i].key != nullptr; i = (i + 1) & mask) {
    const Slot &slot = t.slots[i];
    if (slot.length == len && std::memcmp(slot.key, key, len) == 0) break;
  }
  return i;
}

size_t probe(const Table &t, const char *key, size_t len) {
  return probe_from(t, key, len, fnv1a(key, len));
}

namespace {

// A NUL-terminated key's length and hash, in one pass over it.
struct KeyHash {
  size_t length;
  uint32_t hash;
};

KeyHash hash_of(const char *key) {
  KeyHash k{0, kFnvBasis};
  for (; key[k.length]; ++k.length) k.hash = fnv1a_step(k.hash, key[k.length]);
  return k;
}

const Table *lookup_hashed(int letter, const char *key, KeyHash k, long *slot) {
  const Table *t = table_of(letter);
  *slot = -1;
  if (letter == kTableEnglish && !g_english_prefixes.may_hold(key, k.length)) return nullptr;
  if (t && t->size > 0 && k.length > 0) {
    size_t i = probe_from(*t, key, k.length, k.hash);
    if (t->slots[i].key) *slot = static_cast<long>(i);
  }
  return *slot < 0 ? nullptr : t;
}

const Table *lookup(int letter, const char *key, long *slot) {
  *slot = -1;
  return key ? lookup_hashed(letter, key, hash_of(key), slot) : nullptr;
}

}  // namespace

bool clear_few_slots(Table &t) {
  // Up to this many keys are found again one by one; more are cleared with the whole array.
  constexpr size_t kFew = 128;
  if (t.size > kFew) return false;
  size_t at[kFew];
  size_t n = 0;
  for (const KeyBlock *block = t.keys; block; block = block->next) {
    for (size_t i = 0; i < block->used && n < kFew;) {
      size_t length = std::strlen(block->bytes + i);
      at[n++] = probe(t, block->bytes + i, length);
      i += length + 1;
    }
  }
  // Emptied only once every key was found: an emptied slot would end the probe run of the next.
  for (size_t k = 0; k < n; ++k) {
    std::free(t.slots[at[k]].value);
    t.slots[at[k]] = Slot{};
  }
  return true;
}

long find_slot(const Table &t, const char *key, size_t len) {
  if (t.size == 0 || len == 0) return -1;
  size_t i = probe(t, key, len);
  return t.slots[i].key ? static_cast<long>(i) : -1;
}

long insert_key(Table &t, const char *key, size_t len) {
  if (len == 0 || len > std::numeric_limits<uint32_t>::max()) return -1;
  if (t.capacity < 2 * t.size + 2 && !grow(t)) return -1;
  size_t slot = probe(t, key, len);
  if (t.slots[slot].key) return static_cast<long>(slot);
  char *copy = store_key(t, key, len);
  if (!copy) return -1;
  t.slots[slot] = Slot{copy, nullptr, 0, static_cast<uint32_t>(len)};
  if (PrefixFilter *prefixes = prefixes_of(t)) prefixes->add(key, len);
  t.size++;
  note_change(t);
  return static_cast<long>(slot);
}

bool set_value(Table &t, long slot, const char *value, size_t len) {
  char *copy = copy_bytes(value, len);
  if (!copy) return false;
  note_change(t);
  if (!t.slots[slot].value) ++t.values;
  std::free(t.slots[slot].value);
  t.slots[slot].value = copy;
  return true;
}

uint32_t add_saturated(uint32_t count, uint64_t more) {
  uint64_t sum = static_cast<uint64_t>(count) + (more > UINT32_MAX ? UINT32_MAX : more);
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

uint64_t add_saturated64(uint64_t total, uint64_t more) {
  return total > UINT64_MAX - more ? UINT64_MAX : total + more;
}

uint64_t dict_generation() {
  return g_generation;
}

uint64_t dict_word_tables_generation() {
  return g_word_tables_generation;
}

void note_tables_changed() {
  ++g_generation;
  ++g_word_tables_generation;
}

void note_change(const Table &t) {
  ++g_generation;
  if (&t != table_of(kTableLearned) && &t != table_of(kTablePersonal)) ++g_word_tables_generation;
}

size_t dict_capacity(int letter) {
  const Table *t = table_of(letter);
  return t ? t->capacity : 0;
}

}  // namespace zelvan

using zelvan::Slot;
using zelvan::Table;

extern "C" {

int dict_add(int letter, const char *key, const char *value, uint32_t count) {
  Table *t = zelvan::table_of(letter);
  if (!t || !key) return 0;
  long slot = zelvan::insert_key(*t, key, std::strlen(key));
  if (slot < 0) return 0;
  if (value && !zelvan::set_value(*t, slot, value, std::strlen(value))) return 0;
  t->slots[slot].count = zelvan::add_saturated(t->slots[slot].count, count);
  t->total = zelvan::add_saturated64(t->total, count);
  zelvan::note_change(*t);
  return 1;
}

int dict_has(int letter, const char *key) {
  long slot;
  return zelvan::lookup(letter, key, &slot) ? 1 : 0;
}

const char *dict_val(int letter, const char *key) {
  long slot;
  const Table *t = zelvan::lookup(letter, key, &slot);
  return t ? t->slots[slot].value : nullptr;
}

const char *dict_fix(const char *key) {
  return dict_val(kTableCorrections, key);
}

uint32_t dict_raw_count(int letter, const char *key) {
  long slot;
  const Table *t = zelvan::lookup(letter, key, &slot);
  return t ? t->slots[slot].count : 0;
}

uint32_t dict_count(int letter, const char *key) {
  if (!key) return 0;
  zelvan::KeyHash k = zelvan::hash_of(key);
  long slot;
  const Table *t = zelvan::lookup_hashed(letter, key, k, &slot);
  if (!t) return 0;
  // A syllable's count is in the frequencies, under the same key.
  if (letter == kTableSyllables) t = zelvan::lookup_hashed(kTableFrequencies, key, k, &slot);
  uint32_t count = t ? t->slots[slot].count : 0;
  return count ? count : 1;
}

uint64_t dict_sum(int letter) {
  const Table *t = zelvan::table_of(letter);
  return t ? t->total : 0;
}

size_t dict_size(int letter) {
  const Table *t = zelvan::table_of(letter);
  return t ? t->size : 0;
}

int dict_loaded(int letter) {
  return dict_size(letter) > 0 ? 1 : 0;
}

uint64_t dict_total(int letter) {
  uint64_t total = zelvan::table_of(letter)
                       ? dict_sum(letter == kTableSyllables ? kTableFrequencies : letter)
                       : 1;
  return total ? total : 1;
}

size_t dict_each(int letter, dict_each_fn fn, void *context) {
  const Table *t = zelvan::table_of(letter);
  if (!t || !fn) return 0;
  size_t visited = 0;
  for (size_t i = 0; i < t->capacity; ++i) {
    const zelvan::Slot &slot = t->slots[i];
    if (slot.key == nullptr) continue;
    fn(slot.key, slot.value, slot.count, context);
    visited++;
  }
  return visited;
}

void dict_clear(int letter) {
  Table *t = zelvan::table_of(letter);
  if (!t) return;
  // The learned tables are cleared and filled again often (a new user, a test, every line of a
  // conversion): their first slot array, zeroed, and one key block are kept for the next fill.
  Slot *spare = t->spare;
  bool keep = !spare && t->capacity == zelvan::kFirstCapacity;
  if (keep && zelvan::clear_few_slots(*t)) {
    spare = t->slots;
  } else {
    for (size_t i = 0; t->values && i < t->capacity; ++i) std::free(t->slots[i].value);
    if (keep) {
      spare = static_cast<Slot *>(std::memset(t->slots, 0, zelvan::kFirstCapacity * sizeof(Slot)));
    } else {
      std::free(t->slots);
    }
  }
  zelvan::KeyBlock *spare_keys = t->spare_keys;
  while (zelvan::KeyBlock *block = t->keys) {
    t->keys = block->next;
    if (!spare_keys && block->size == zelvan::kKeyBlockSize) {
      spare_keys = block;
    } else {
      std::free(block);
    }
  }
  *t = Table{};
  if (PrefixFilter *prefixes = zelvan::prefixes_of(*t)) prefixes->clear();
  t->spare = spare;
  t->spare_keys = spare_keys;
  zelvan::note_change(*t);
}

}  // extern "C"
