// The syllable record: parsing UTF-8 into letters and a tone, segmentation, tone placement,
// horn agreement and rendering back to UTF-8.
#include <algorithm>
#include <array>

#include "letters.h"

namespace zelvan {

// Checks at compile time that kDStroke and the toneless form of every vowel row lie below U+0800,
// so each letter renders in at most two UTF-8 bytes, which plain_of depends on.
static_assert(kDStroke < 0x800 && [] {
  for (const auto &row : kVowelForms)
    if (row[0] >= 0x800) return false;
  return true;
}());

Plain plain_of(const v_syllable &s, int first, int end) {
  // As v_plain, without its buffer checks: every letter takes one or two bytes (its form without
  // a tone is below U+0800), so 32 letters always fit. This runs several times per key.
  Plain p;
  p.size = 0;
  // A count outside 0..V_MAX_LETTERS is clamped, a negative first starts at 0, and an end past the
  // count stops at the count.
  int n = s.count < 0 ? 0 : s.count > V_MAX_LETTERS ? V_MAX_LETTERS : s.count;
  int last = end < n ? end : n;
  for (int i = first < 0 ? 0 : first; i < last; ++i) {
    // Case is not applied here; render_segmented is what upper-cases through upper_cp.
    uint32_t cp = letter_cp(s.letters[i], 0);
    if (cp < 0x80) {
      p.text[p.size++] = static_cast<char>(cp);
    } else {
      // Two-byte form 110xxxxx 10xxxxxx: 0x111 gives 0xC4 (0xC0 | 4) and 0x91 (0x80 | 0x11).
      p.text[p.size++] = static_cast<char>(0xC0 | (cp >> 6));
      p.text[p.size++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  p.text[p.size] = '\0';
  return p;
}

}  // namespace zelvan

using namespace zelvan;

namespace {

// Refuses once V_MAX_LETTERS letters are stored, which makes v_parse fail.
bool store_letter(v_syllable *out, uint8_t base, uint8_t mark, bool upper) {
  if (out->count >= V_MAX_LETTERS) return false;
  out->letters[out->count++] = {base, mark, static_cast<uint8_t>(upper)};
  return true;
}

// Every vowel form, lower and upper case, sorted by code point for a binary search.
struct VowelForm {
  // Code point of this form, its row in kVowelForms, its tone column and whether it is the
  // upper-case twin.
  uint32_t cp;
  uint8_t row, tone, upper;
};

// Built at compile time: 12 rows by 6 tones, each lower form followed by its upper_cp twin, 144
// entries in all before sorting.
constexpr auto kSortedForms = [] {
  std::array<VowelForm, size_t{12} * 6 * 2> forms{};
  size_t n = 0;
  for (uint8_t row = 0; row < 12; ++row) {
    for (uint8_t tone = 0; tone < 6; ++tone) {
      uint32_t lower = kVowelForms[row][tone];
      forms[n++] = {lower, row, tone, 0};
      forms[n++] = {upper_cp(lower), row, tone, 1};
    }
  }
  std::sort(forms.begin(), forms.end(), [](auto &a, auto &b) { return a.cp < b.cp; });
  return forms;
}();

// A shared code point would let lower_bound land on either row, so such a table fails to compile.
static_assert(std::adjacent_find(kSortedForms.begin(), kSortedForms.end(),
                                 [](auto &a, auto &b) { return a.cp == b.cp; }) ==
                  kSortedForms.end(),
              "every vowel form is one code point of its own");

// Stores the vowel a code point stands for; false when it is none, or carries a second tone.
bool parse_vowel(uint32_t cp, v_syllable *out) {
  auto it = std::lower_bound(kSortedForms.begin(), kSortedForms.end(), cp,
                             [](const VowelForm &f, uint32_t c) { return f.cp < c; });
  // lower_bound stops at the first form not below cp; only an exact match is a vowel.
  if (it == kSortedForms.end() || it->cp != cp) return false;
  // The syllable holds a single tone, so a second toned vowel rejects the whole parse.
  if (it->tone != 0 && out->tone != 0) return false;
  if (it->tone != 0) out->tone = it->tone;
  // The tone goes to the syllable, the letter keeps only its row's base and mark.
  return store_letter(out, static_cast<uint8_t>(kRowBase[it->row]), kRowMark[it->row], it->upper);
}

bool parse_one(uint32_t cp, v_syllable *out) {
  // Checked before parse_vowel, which would otherwise set the tone and only then have store_letter
  // refuse.
  if (out->count >= V_MAX_LETTERS) return false;
  // Adding 32 maps 'A' (65) to 'a' (97); the case survives in the upper flag.
  if (cp >= 'A' && cp <= 'Z') return store_letter(out, static_cast<uint8_t>(cp + 32), 0, true);
  if (cp >= 'a' && cp <= 'z') return store_letter(out, static_cast<uint8_t>(cp), 0, false);
  if (cp == 0x110 || cp == 0x111) return store_letter(out, 'd', V_MARK_STROKE, cp == 0x110);
  return parse_vowel(cp, out);
}

// Appends one code point if it fits together with a terminator.
bool append_cp(uint32_t cp, char *buf, size_t size, size_t &len) {
  // ASCII is written here directly: this runs for every letter rendered.
  if (cp < 0x80 && size - len >= 2) {
    buf[len++] = static_cast<char>(cp);
    return true;
  }
  int n = utf8_put(cp, buf + len, size - len);
  len += static_cast<size_t>(n);
  return n > 0;
}

int clamp_count(const v_syllable *s) {
  return s->count < 0 ? 0 : s->count > V_MAX_LETTERS ? V_MAX_LETTERS : s->count;
}

}  // namespace

namespace zelvan {

// Index of the letter that takes the tone, or -1. For letters h, o, a with a segment 1..3 ending
// the syllable, the new style finds "oa" and gives 2, the old style gives 1.
int tone_pos(const v_syllable &s, Segments seg, int old_style) {
  auto [start, end, ok] = seg;
  int n = end - start;
  const v_letter *l = s.letters;
  // No vowel segment: the last vowel of the whole syllable, if any.
  if (n <= 0) {
    for (int i = clamp_count(&s) - 1; i >= 0; --i) {
      if (is_vowel(l[i])) return i;
    }
    return -1;
  }
  if (n == 1) return start;
  // In a ươ pair the tone goes on the ơ.
  for (int k = start; k + 1 < end; ++k) {
    if (l[k].base == 'u' && l[k].mark == V_MARK_HORN && l[k + 1].base == 'o' &&
        l[k + 1].mark == V_MARK_HORN)
      return k + 1;
  }
  // Otherwise the last vowel carrying a mark takes it.
  for (int k = end - 1; k >= start; --k) {
    if (l[k].mark != 0) return k;
  }
  // Three or more vowels, or letters after them, put the tone on the second vowel.
  if (n > 2 || end < s.count) return start + 1;
  if (old_style) return start;
  Plain plain = plain_of(s, start, end);
  std::string_view pair = plain.view();
  return (pair == "oa" || pair == "oe" || pair == "uy") ? start + 1 : start;
}

Segments normalize(v_syllable &s) {
  Segments seg = segment(s);
  auto [start, end, ok] = seg;
  for (int k = start; k + 1 < end; ++k) {
    v_letter &u = s.letters[k], &o = s.letters[k + 1];
    // Only a pair followed by another letter is joined, so ư+o+n becomes ươn while a final ưo
    // stays as typed.
    if (u.base != 'u' || o.base != 'o' || k + 2 >= s.count) continue;
    bool u_horn = u.mark == V_MARK_HORN, o_horn = o.mark == V_MARK_HORN;
    if ((u_horn && o.mark == 0) || (o_horn && u.mark == 0)) u.mark = o.mark = V_MARK_HORN;
  }
  return seg;  // a horn leaves a vowel a vowel: the segments are those of the result
}

size_t render_segmented(const v_syllable &s, Segments seg, int old_style, bool with_case, char *buf,
                        size_t size) {
  if (!buf || size == 0) return 0;
  size_t len = 0;
  // The segments come from the caller, so a caller that has already segmented does not segment
  // twice.
  int tone_at = s.tone != 0 ? tone_pos(s, seg, old_style) : -1;
  int n = clamp_count(&s);
  for (int i = 0; i < n; ++i) {
    const v_letter &l = s.letters[i];
    uint32_t cp = letter_cp(l, i == tone_at ? s.tone : 0);
    if (with_case && l.upper) cp = upper_cp(cp);
    // Rendering stops at the first letter that does not fit; what came before is kept and
    // terminated.
    if (!append_cp(cp, buf, size, len)) break;
  }
  buf[len] = '\0';
  return len;
}

}  // namespace zelvan

namespace {

size_t render(const v_syllable *s, int old_style, bool with_case, char *buf, size_t size) {
  if (!buf || size == 0) return 0;
  // A null syllable renders as empty text.
  if (!s) {
    buf[0] = '\0';
    return 0;
  }
  return render_segmented(*s, segment(*s), old_style, with_case, buf, size);
}

}  // namespace

extern "C" int v_is_vowel(v_letter letter) {
  return is_vowel(letter) ? 1 : 0;
}

extern "C" int v_parse(const char *text, v_syllable *out) {
  if (!out) return 0;
  // Count and tone are reset first, so a failed parse leaves only the letters read so far; an
  // empty text parses to zero letters and succeeds.
  out->count = 0;
  out->tone = 0;
  if (!text) return 0;
  const char *p = text;
  while (*p) {
    // utf8_get advances p; digits, punctuation and any other non-letter make the parse fail.
    if (!parse_one(utf8_get(&p), out)) return 0;
  }
  return 1;
}

extern "C" int v_segment(const v_syllable *s, int *start, int *end) {
  // A null syllable reports 0, 0 and failure; either out-pointer may be null.
  Segments seg = s ? segment(*s) : Segments{0, 0, 0};
  if (start) *start = seg.start;
  if (end) *end = seg.end;
  return seg.ok ? 1 : 0;
}

extern "C" int v_tone_pos(const v_syllable *s, int old_style) {
  return s ? tone_pos(*s, segment(*s), old_style) : -1;
}

extern "C" void v_normalize(v_syllable *s) {
  if (s) normalize(*s);
}

extern "C" size_t v_render(const v_syllable *s, int old_style, char *buf, size_t size) {
  return render(s, old_style, true, buf, size);
}

extern "C" size_t v_render_lower(const v_syllable *s, int old_style, char *buf, size_t size) {
  return render(s, old_style, false, buf, size);
}

// The buffer-checked plain_of: toneless lower forms of letters first..end, cut at a whole letter.
extern "C" size_t v_plain(const v_syllable *s, int first, int end, char *buf, size_t size) {
  if (!buf || size == 0) return 0;
  size_t len = 0;
  if (s) {
    int last = end < clamp_count(s) ? end : clamp_count(s);
    for (int i = first < 0 ? 0 : first; i < last; ++i) {
      if (!append_cp(letter_cp(s->letters[i], 0), buf, size, len)) break;
    }
  }
  buf[len] = '\0';
  return len;
}
