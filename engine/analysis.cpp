// The analysis of the word in progress, kept beside the engine record: each new key is composed
// onto the state of the keys before it, and the whole analysis is reused while the keys, the
// method, the options, the context's English prior and the word tables stay as they were.
#include "analysis.h"

#include <cstring>

#include "decide.h"
#include "dict.h"
#include "fnv.h"
#include "kept.h"
#include "text.h"

namespace zelvan {

namespace {

constexpr uint32_t kViewOptions = VUPA_OPT_AUTOLANG | VUPA_OPT_SPELL | VUPA_OPT_OLDTONE;

KeyShape key_shape(const char *keys, int n) {
  bool upper = false, lower = false, upper_after_lower = false;
  for (int i = 0; i < n; ++i) {
    char c = keys[i];
    if (c >= 'A' && c <= 'Z') {
      upper_after_lower = upper_after_lower || lower;
      upper = true;
    } else if (c >= 'a' && c <= 'z') {
      lower = true;
    }
  }
  if (!upper) return kShapeLower;
  if (!lower) return kShapeCapitals;
  return upper_after_lower ? kShapeInnerCapital : kShapeLeadingCapital;
}

int clamped_keys(const vupa_engine &e) {
  return e.key_count < 0 ? 0 : e.key_count > VUPA_MAX_KEYS ? VUPA_MAX_KEYS : e.key_count;
}

// Brings the composition up to the engine's n keys: from the keys already composed when they
// begin the word, else from the first key.
void compose_keys(const vupa_engine &e, WordCache &c, int n) {
  bool extends = c.composed > 0 && c.method == e.method && c.composed <= n &&
                 std::memcmp(c.keys, e.keys, static_cast<size_t>(c.composed)) == 0;
  if (!extends) {
    c.method = e.method;
    c.composed = 0;
    c.strict_composed = 0;
    compose_start(c.state, 0);
    c.view_ready = false;
  }
  for (; c.composed < n; ++c.composed) {
    c.before_last = c.state;
    c.keys[c.composed] = e.keys[c.composed];
    compose_key(c.state, e.method, e.keys[c.composed]);
  }
}

bool view_current(const vupa_engine &e, const WordCache &c, int n, double prior) {
  return c.view_ready && c.composed == n && c.view.count == n &&
         c.view_options == (e.options & kViewOptions) && c.view.prior == prior &&
         c.view_generation == dict_word_tables_generation();
}

// The analyses of the words typed last, shared by the engines of a thread: the same words, and
// above all the same beginnings of words, come back all the time, and what the keys compose to
// depends on nothing but the keys, the method, the options of the view and the word tables.
// Words of more keys are rare and analysed every time.
constexpr int kKeptKeys = 15;
constexpr size_t kKeptText = 48;  // holds a reading of kKeptKeys letters of 3 bytes
constexpr size_t kKeptSlots = 1024;

// What an analysis is kept under: the keys with all they were analysed with.
struct KeptKey {
  uint64_t generation;  // of the word tables
  uint32_t options;     // those of the view
  int32_t method;
  int32_t count;  // of the keys; 0 in an empty slot
  char keys[kKeptKeys];
  bool operator==(const KeptKey &o) const {
    return count == o.count && method == o.method && options == o.options &&
           generation == o.generation && std::memcmp(keys, o.keys, static_cast<size_t>(count)) == 0;
  }
};

struct KeptAnalysis {
  KeptKey key;
  bool changed, valid, respelled, tone_swapped, seen_as_typed;
  IrregularForm irregular;
  uint32_t syllable_count, english_count;
  Segments seg;
  v_syllable s;
  char reading[kKeptText];
  char reading_lower[kKeptText];
  char mended[kKeptText];          // when respelled or tone_swapped
  char irregular_text[kKeptText];  // when kIrregularStrict
};

KeptKey key_of(const WordView &w, int method, uint32_t options) {
  KeptKey key;
  key.generation = dict_word_tables_generation();
  key.options = options;
  key.method = method;
  key.count = w.count;
  std::memcpy(key.keys, w.keys, static_cast<size_t>(w.count));
  return key;
}

// The slot in which the analysis of keys is kept, or null. An empty slot holds no keys: a view
// of none is analysed every time.
KeptAnalysis *slot_of(const KeptKey &key) {
  KeptAnalysis *slots = key.count > 0 ? thread_slots<KeptAnalysis, kKeptSlots>() : nullptr;
  if (!slots) return nullptr;
  uint32_t h = (kFnvBasis ^ static_cast<uint32_t>(key.method) ^ (key.options << 8)) * kFnvPrime;
  h = fnv1a(key.keys, static_cast<size_t>(key.count), h);
  return &slots[h & (kKeptSlots - 1)];
}

bool mended(const Mends &m) {
  return m.respelled || m.tone_swapped;
}

void recall(const KeptAnalysis &k, WordView &w) {
  w.s = k.s;
  w.seg = k.seg;
  std::memcpy(w.reading, k.reading, sizeof k.reading);
  std::memcpy(w.reading_lower, k.reading_lower, sizeof k.reading_lower);
  w.changed = k.changed;
  w.valid = k.valid;
  w.syllable_count = k.syllable_count;
  w.english_count = k.english_count;
  w.english = k.english_count > 0;
  Mends &m = w.mends;
  m.respelled = k.respelled;
  m.tone_swapped = k.tone_swapped;
  m.seen_as_typed = k.seen_as_typed;
  m.irregular = k.irregular;
  if (mended(m)) std::memcpy(m.mended, k.mended, sizeof k.mended);
  if (m.irregular == kIrregularStrict)
    std::memcpy(m.irregular_text, k.irregular_text, sizeof k.irregular_text);
}

// Copies a text into a kept one; false when it does not fit.
bool keep_text(char (&kept)[kKeptText], const char *text) {
  size_t length = std::strlen(text);
  if (length >= kKeptText) return false;
  std::memcpy(kept, text, length + 1);
  return true;
}

void keep(KeptAnalysis &k, const KeptKey &key, const WordView &w) {
  const Mends &m = w.mends;
  bool fits = keep_text(k.reading, w.reading) && keep_text(k.reading_lower, w.reading_lower) &&
              (!mended(m) || keep_text(k.mended, m.mended)) &&
              (m.irregular != kIrregularStrict || keep_text(k.irregular_text, m.irregular_text));
  if (!fits) {
    k.key.count = 0;  // the slot holds parts of this analysis: nothing is found in it
    return;
  }
  k.key = key;
  k.s = w.s;
  k.seg = w.seg;
  k.changed = w.changed;
  k.valid = w.valid;
  k.syllable_count = w.syllable_count;
  k.english_count = w.english_count;
  k.respelled = m.respelled;
  k.tone_swapped = m.tone_swapped;
  k.seen_as_typed = m.seen_as_typed;
  k.irregular = m.irregular;
}

// What the keys compose to, and what the word tables say of it.
void analyse(const WordCache &c, WordView &w) {
  w.seg = compose_finish(c.state, w.s);
  size_t length = render_segmented(w.s, w.seg, w.old_style, true, w.reading, sizeof w.reading);
  if (w.shape == kShapeLower) {  // no capital among the keys: no capital in the reading either
    std::memcpy(w.reading_lower, w.reading, length + 1);
  } else {
    render_segmented(w.s, w.seg, w.old_style, false, w.reading_lower, sizeof w.reading_lower);
  }
  w.changed = std::strcmp(w.reading, w.keys) != 0;
  w.valid = valid_segmented(w.s, w.seg);
  w.english_count = dict_count(kTableEnglish, w.keys_lower);
  w.english = w.english_count > 0;
  w.syllable_count = w.valid ? dict_count(kTableSyllables, w.reading_lower) : 0;
  find_mends(w);
}

void view_word(const vupa_engine &e, WordCache &c, int n, double prior) {
  WordView &w = c.view;
  w.e = &e;
  w.count = n;
  for (int i = 0; i < n; ++i) {
    char k = e.keys[i];
    w.keys[i] = k;
    w.keys_lower[i] = k >= 'A' && k <= 'Z' ? static_cast<char>(k + 32) : k;
  }
  w.keys[n] = w.keys_lower[n] = '\0';
  w.autolang = e.options & VUPA_OPT_AUTOLANG;
  w.spell = e.options & VUPA_OPT_SPELL;
  w.old_style = e.options & VUPA_OPT_OLDTONE;
  w.shape = key_shape(w.keys, n);
  w.prior = prior;
  w.before_last = &c.before_last;
  c.view_options = e.options & kViewOptions;
  c.view_generation = dict_word_tables_generation();
  ++c.view_serial;
  c.view_ready = true;
  w.st = c.state.st;
  if (n > kKeptKeys) return analyse(c, w);
  KeptKey key = key_of(w, e.method, c.view_options);
  KeptAnalysis *kept = slot_of(key);
  if (kept && kept->key == key) return recall(*kept, w);
  analyse(c, w);
  if (kept) keep(*kept, key, w);
}

// What the decision on the engine's current word reads besides the analysis.
DecisionStamp stamp_of(const vupa_engine &e, const WordCache &c, uint32_t following) {
  return {c.view_serial,   dict_generation(),  e.options,
          e.method,        e.char_before_word, e.last_lang,
          e.lang_before,   e.space_before,     e.capitalize_next,
          e.last_all_caps, e.caps_run,         decision_following_class(following)};
}

// A word in capitals waiting for its second decision is read by the decision with more of its
// state than the stamp holds: such decisions are not kept.
bool pending_capitals(const vupa_engine &e) {
  return e.pending && e.pending_caps;
}

}  // namespace

const Decision &decide_language(const vupa_engine &e, uint32_t following) {
  WordCache &c = cache_of(e);
  const WordView &w = view_of(e);
  DecisionStamp stamp = stamp_of(e, c, following);
  bool same_words = std::strcmp(c.decision_prev_word, e.prev_word) == 0;
  Decision &d = c.decision;
  if (c.decision_ready && c.stamp == stamp && same_words && !pending_capitals(e)) return d;
  d.text[0] = '\0';  // the rest of the text buffer is left as it is: this runs on every key
  d.mode = d.fixed = d.reason = d.ambiguous = 0;
  decide_word(w, following, true, d);
  c.decision_ready = !pending_capitals(e);
  c.stamp = stamp;
  if (!same_words) copy_cut(c.decision_prev_word, sizeof c.decision_prev_word, e.prev_word);
  return d;
}

void empty_cache(WordCache &c) {
  c.composed = c.strict_composed = 0;
  c.decision_prev_word[0] = '\0';
  c.view_ready = c.decision_ready = false;
  c.view_serial = 0;
}

const WordView &view_of(const vupa_engine &e) {
  WordCache &c = cache_of(e);
  int n = clamped_keys(e);
  double prior = english_prior(e);
  compose_keys(e, c, n);
  if (!view_current(e, c, n, prior)) view_word(e, c, n, prior);
  return c.view;
}

void compose_strict(const WordView &w, v_syllable &out) {
  WordCache &c = cache_of(*w.e);
  if (c.strict_composed == 0) compose_start(c.strict, 1);
  for (; c.strict_composed < c.composed; ++c.strict_composed)
    compose_key(c.strict, c.method, c.keys[c.strict_composed]);
  compose_finish(c.strict, out);
}

}  // namespace zelvan
