// Spelling rules of Vietnamese syllables: validity of a complete syllable, plausibility of a
// syllable still being typed, and the automatic c/k, g/gh and ng/ngh repairs.
#include <algorithm>

#include "letters.h"

using namespace zelvan;

namespace {

// The spelling lists sorted, so that a lookup is a binary search: validity is checked on every
// key.
template <size_t N>
constexpr std::array<uint64_t, N> sorted(std::array<uint64_t, N> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

template <size_t N>
bool in_list(const std::array<uint64_t, N> &sorted_keys, uint64_t key) {
  return std::binary_search(sorted_keys.begin(), sorted_keys.end(), key);
}

constexpr auto kSortedOnsets = sorted(kOnsetKeys);
constexpr auto kSortedCodas = sorted(kCodaKeys);

struct NucleusKey {
  uint64_t key;
  NucleusKind kind;
};

constexpr auto kNucleusKeys = [] {
  std::array<NucleusKey, std::size(kNuclei)> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = {pack(kNuclei[i].text), kNuclei[i].kind};
  std::sort(out.begin(), out.end(), [](auto &a, auto &b) { return a.key < b.key; });
  return out;
}();

const NucleusKey *find_nucleus(uint64_t key) {
  auto it = std::lower_bound(kNucleusKeys.begin(), kNucleusKeys.end(), key,
                             [](const NucleusKey &n, uint64_t k) { return n.key < k; });
  return it != kNucleusKeys.end() && it->key == key ? &*it : nullptr;
}

bool has_foreign_letter(const v_syllable &s) {
  for (int i = 0; i < s.count; ++i) {
    uint8_t b = s.letters[i].base;
    if (b == 'f' || b == 'j' || b == 'w' || b == 'z') return true;
  }
  return false;
}

bool has_stray_stroke(const v_syllable &s) {
  for (int i = 0; i < s.count; ++i) {
    if (s.letters[i].mark == V_MARK_STROKE && s.letters[i].base != 'd') return true;
  }
  return false;
}

// Tone and nucleus restrictions that depend on the coda. After the onset gi a nucleus ê stands for
// iê, its i written once (giếng, giềng, giếc), so it takes the codas of iê.
bool coda_fits(std::string_view onset, std::string_view nucleus, std::string_view coda,
               uint32_t tone) {
  if (onset == "gi" && nucleus == "ê") nucleus = "iê";
  bool stop = coda == "c" || coda == "ch" || coda == "p" || coda == "t";
  if (stop && tone != 0 && tone != 1 && tone != 5) return false;
  static constexpr std::string_view kPalatal[] = {"a", "ê", "i", "y", "oa", "uê", "uy"};
  static constexpr auto kPalatalKeys = sorted(pack_all(kPalatal));
  if ((coda == "ch" || coda == "nh") && !in_list(kPalatalKeys, pack(nucleus))) return false;
  bool front_only = nucleus == "i" || nucleus == "y" || nucleus == "ê";
  return !((coda == "c" || coda == "ng") && front_only);
}

// Onset restrictions against the first letter of the nucleus.
bool onset_fits(std::string_view onset, uint8_t first) {
  bool e_or_i = first == 'e' || first == 'i';
  bool front = e_or_i || first == 'y';
  if (onset == "k") return front;
  if (onset == "c") return !front;
  if (onset == "gh" || onset == "ngh") return e_or_i;
  if (onset == "g") return first != 'e';
  if (onset == "ng") return !e_or_i;
  if (onset == "qu") return first != 'u';
  return true;
}

bool is_coda_prefix(std::string_view coda) {
  for (std::string_view c : kCodas) {
    if (c.substr(0, coda.size()) == coda) return true;
  }
  return false;
}

// Inserts a letter h at index at; fails when the syllable is full.
bool insert_h(v_syllable &s, int at) {
  if (s.count >= V_MAX_LETTERS) return false;
  std::copy_backward(s.letters + at, s.letters + s.count, s.letters + s.count + 1);
  bool upper = s.letters[at - 1].upper && s.letters[at + 1].upper;
  s.letters[at] = {'h', 0, static_cast<uint8_t>(upper)};
  ++s.count;
  return true;
}

void erase_letter(v_syllable &s, int at) {
  std::copy(s.letters + at + 1, s.letters + s.count, s.letters + at);
  --s.count;
}

bool unmarked(const v_syllable &s, int end) {
  for (int i = 0; i < end; ++i) {
    if (s.letters[i].mark != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int v_valid(const v_syllable *s) {
  if (!s || s->count <= 0 || s->count > V_MAX_LETTERS) return 0;
  auto [start, end, ok] = segment(*s);
  if (!ok || has_foreign_letter(*s) || has_stray_stroke(*s)) return 0;
  Plain onset = plain_of(*s, 0, start), nucleus = plain_of(*s, start, end);
  Plain coda = plain_of(*s, end, s->count);
  if (!in_list(kSortedOnsets, onset.key()) || !in_list(kSortedCodas, coda.key())) return 0;
  const NucleusKey *n = find_nucleus(nucleus.key());
  if (!n) return 0;
  bool has_coda = coda.size > 0;
  if ((n->kind == kOpen && has_coda) || (n->kind == kClosed && !has_coda)) return 0;
  if (!coda_fits(onset.view(), nucleus.view(), coda.view(), s->tone)) return 0;
  return onset_fits(onset.view(), s->letters[start].base) ? 1 : 0;
}

extern "C" int v_plausible(const v_syllable *s) {
  if (!s || s->count < 0 || s->count > V_MAX_LETTERS) return 0;
  if (has_foreign_letter(*s)) return 0;
  auto [start, end, ok] = segment(*s);
  if (start == end) {
    Plain all = plain_of(*s, 0, s->count);
    for (std::string_view o : kOnsets) {
      if (o.substr(0, all.size) == all.view()) return 1;
    }
    return 0;
  }
  if (!ok || !in_list(kSortedOnsets, plain_of(*s, 0, start).key())) return 0;
  return is_coda_prefix(plain_of(*s, end, s->count).view()) ? 1 : 0;
}

extern "C" int v_spell_rules(v_syllable *s) {
  if (!s || s->count <= 0 || s->count > V_MAX_LETTERS) return 0;
  auto [start, end, ok] = segment(*s);
  if (!ok || start == 0 || !unmarked(*s, start)) return 0;
  Plain plain = plain_of(*s, 0, start);
  std::string_view onset = plain.view();
  uint8_t b = s->letters[start].base;
  bool e_or_i = b == 'e' || b == 'i';
  if ((onset == "ngh" && !e_or_i) || (onset == "gh" && !e_or_i)) {
    erase_letter(*s, start - 1);
    return 1;
  }
  if (onset == "ng" && e_or_i) return insert_h(*s, 2) ? 1 : 0;
  if (onset == "g" && b == 'e') return insert_h(*s, 1) ? 1 : 0;
  if (onset == "k" && !e_or_i && b != 'y') {
    s->letters[0].base = 'c';
    return 1;
  }
  if (onset == "c" && (e_or_i || b == 'y')) {
    s->letters[0].base = 'k';
    return 1;
  }
  return 0;
}
