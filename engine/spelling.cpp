// Spelling rules of Vietnamese syllables: validity of a complete syllable, plausibility of a
// syllable still being typed, and the automatic c/k, g/gh and ng/ngh repairs.
#include <algorithm>

#include "letters.h"

using namespace zelvan;

namespace {

// Letters as one byte each, told apart as their plain forms are: ASCII as itself, đ ă â ê ô ơ ư
// as bytes from 0x80 on, and any other form as 0xFF, which no spelling list holds. Spelling
// strings packed from these bytes compare in one step without writing the letters out as UTF-8:
// validity is checked on every key.
constexpr uint8_t code_of_cp(uint32_t cp) {
  constexpr char16_t kMarked[] = u"đăâêôơư";
  for (uint8_t i = 0; kMarked[i]; ++i)
    if (kMarked[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return cp < 0x80 ? static_cast<uint8_t>(cp) : 0xFF;
}

// The code of each row of vowel forms.
constexpr auto kRowCodes = [] {
  std::array<uint8_t, std::size(kVowelForms)> codes{};
  for (size_t row = 0; row < codes.size(); ++row) codes[row] = code_of_cp(kVowelForms[row][0]);
  return codes;
}();

// As code_of_cp(letter_cp(l, 0)), in a few steps.
uint8_t code_of(const v_letter &l) {
  if (l.mark == V_MARK_STROKE) return code_of_cp(kDStroke);
  int row = vowel_row(l.base, l.mark);
  if (row >= 0) return kRowCodes[static_cast<size_t>(row)];
  return l.base < 0x80 ? l.base : 0xFF;
}

// A string of up to 7 codes: the codes from the lowest byte up, the count in the top byte.
constexpr uint64_t kNoKey = ~uint64_t{0};  // more than 7 letters: no list holds such a string

// The key of a spelling string as written in the lists (letters below U+0800).
consteval uint64_t spelled(std::string_view utf8) {
  uint64_t key = 0;
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++n) {
    auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = b;
    if (b >= 0x80) cp = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
    i += b < 0x80 ? 1 : 2;
    key |= uint64_t{code_of_cp(cp)} << (8 * n);
  }
  return n > 7 ? kNoKey : key | uint64_t{n} << 56;
}

// The key of letters [first, end) of a syllable.
uint64_t key_of(const v_syllable &s, int first, int end) {
  int n = end - first;
  if (n > 7) return kNoKey;
  uint64_t key = uint64_t(n) << 56;
  for (int i = 0; i < n; ++i) key |= uint64_t{code_of(s.letters[first + i])} << (8 * i);
  return key;
}

constexpr size_t key_length(uint64_t key) {
  return key >> 56;
}

template <size_t N>
consteval std::array<uint64_t, N> keys_of(const std::string_view (&list)[N]) {
  std::array<uint64_t, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = spelled(list[i]);
  return out;
}

// The spelling lists sorted, so that a lookup is a binary search.
template <size_t N>
constexpr std::array<uint64_t, N> sorted(std::array<uint64_t, N> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The last entry not above the key, by halving without branches (the lists are short).
template <typename T, size_t N, typename Key>
const T &last_not_above(const std::array<T, N> &sorted_list, uint64_t key, Key key_of_entry) {
  const T *base = sorted_list.data();
  for (size_t n = N; n > 1; n -= n / 2)
    base = key_of_entry(base[n / 2]) <= key ? base + n / 2 : base;
  return *base;
}

template <size_t N>
bool in_list(const std::array<uint64_t, N> &sorted_keys, uint64_t key) {
  return last_not_above(sorted_keys, key, [](uint64_t k) { return k; }) == key;
}

// Every beginning of the strings of keys, the empty one and the whole strings included, sorted
// (with repeats): whether letters begin a string of the list is then one binary search.
template <size_t N>
consteval std::array<uint64_t, N * 8> beginnings_of(const std::array<uint64_t, N> &keys) {
  std::array<uint64_t, N * 8> out{};  // the unused entries hold the empty string
  size_t at = 0;
  for (uint64_t key : keys) {
    for (size_t n = 0; n <= key_length(key); ++n) {
      uint64_t mask = n == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * n);
      out[at++] = (key & mask) | uint64_t{n} << 56;
    }
  }
  return sorted(out);
}

constexpr auto kSortedOnsets = sorted(keys_of(kOnsets));
constexpr auto kSortedCodas = sorted(keys_of(kCodas));
constexpr auto kOnsetBeginnings = beginnings_of(keys_of(kOnsets));
constexpr auto kCodaBeginnings = beginnings_of(keys_of(kCodas));

struct NucleusKey {
  uint64_t key;
  NucleusKind kind;
};

constexpr auto kNucleusKeys = []() consteval {
  std::array<NucleusKey, std::size(kNuclei)> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = {spelled(kNuclei[i].text), kNuclei[i].kind};
  std::sort(out.begin(), out.end(), [](auto &a, auto &b) { return a.key < b.key; });
  return out;
}
();

const NucleusKey *find_nucleus(uint64_t key) {
  const NucleusKey &n =
      last_not_above(kNucleusKeys, key, [](const NucleusKey &e) { return e.key; });
  return n.key == key ? &n : nullptr;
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
bool coda_fits(uint64_t onset, uint64_t nucleus, uint64_t coda, uint32_t tone) {
  if (onset == spelled("gi") && nucleus == spelled("ê")) nucleus = spelled("iê");
  bool stop =
      coda == spelled("c") || coda == spelled("ch") || coda == spelled("p") || coda == spelled("t");
  if (stop && tone != 0 && tone != 1 && tone != 5) return false;
  static constexpr std::string_view kPalatal[] = {"a", "ê", "i", "y", "oa", "uê", "uy"};
  static constexpr auto kPalatalKeys = sorted(keys_of(kPalatal));
  if ((coda == spelled("ch") || coda == spelled("nh")) && !in_list(kPalatalKeys, nucleus))
    return false;
  bool front_only = nucleus == spelled("i") || nucleus == spelled("y") || nucleus == spelled("ê");
  return !((coda == spelled("c") || coda == spelled("ng")) && front_only);
}

// Onset restrictions against the first letter of the nucleus.
bool onset_fits(uint64_t onset, uint8_t first) {
  bool e_or_i = first == 'e' || first == 'i';
  bool front = e_or_i || first == 'y';
  if (onset == spelled("k")) return front;
  if (onset == spelled("c")) return !front;
  if (onset == spelled("gh") || onset == spelled("ngh")) return e_or_i;
  if (onset == spelled("g")) return first != 'e';
  if (onset == spelled("ng")) return !e_or_i;
  if (onset == spelled("qu")) return first != 'u';
  return true;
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

int zelvan::valid_segmented(const v_syllable &s, Segments seg) {
  if (s.count <= 0 || s.count > V_MAX_LETTERS) return 0;
  auto [start, end, ok] = seg;
  if (!ok || has_foreign_letter(s) || has_stray_stroke(s)) return 0;
  uint64_t onset = key_of(s, 0, start), nucleus = key_of(s, start, end);
  uint64_t coda = key_of(s, end, s.count);
  if (!in_list(kSortedOnsets, onset) || !in_list(kSortedCodas, coda)) return 0;
  const NucleusKey *n = find_nucleus(nucleus);
  if (!n) return 0;
  bool has_coda = key_length(coda) > 0;
  if ((n->kind == kOpen && has_coda) || (n->kind == kClosed && !has_coda)) return 0;
  if (!coda_fits(onset, nucleus, coda, s.tone)) return 0;
  return onset_fits(onset, s.letters[start].base) ? 1 : 0;
}

extern "C" int v_valid(const v_syllable *s) {
  return s ? valid_segmented(*s, segment(*s)) : 0;
}

extern "C" int v_plausible(const v_syllable *s) {
  if (!s || s->count < 0 || s->count > V_MAX_LETTERS) return 0;
  if (has_foreign_letter(*s)) return 0;
  auto [start, end, ok] = segment(*s);
  if (start == end) return in_list(kOnsetBeginnings, key_of(*s, 0, s->count)) ? 1 : 0;
  if (!ok || !in_list(kSortedOnsets, key_of(*s, 0, start))) return 0;
  return in_list(kCodaBeginnings, key_of(*s, end, s->count)) ? 1 : 0;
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
