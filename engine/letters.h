// Constant tables of Vietnamese letters shared by parsing, rendering and the spelling rules.
#pragma once

#include "vupa_internal.h"

#include <array>
#include <string_view>

namespace zelvan {

// Vowel forms by row (base and mark) and tone column: level, acute, grave, hook, tilde, dot.
inline constexpr char16_t kVowelForms[12][7] = {
    u"aáàảãạ", u"ăắằẳẵặ", u"âấầẩẫậ", u"eéèẻẽẹ", u"êếềểễệ", u"iíìỉĩị",
    u"oóòỏõọ", u"ôốồổỗộ", u"ơớờởỡợ", u"uúùủũụ", u"ưứừửữự", u"yýỳỷỹỵ",
};
inline constexpr char kRowBase[] = "aaaeeiooouuy";
inline constexpr uint8_t kRowMark[12] = {0, 2, 1, 0, 1, 0, 0, 1, 3, 0, 3, 0};
inline constexpr uint32_t kDStroke = 0x111;

// Row of the vowel form table for a base letter and mark, or -1 for a consonant.
constexpr int vowel_row(uint8_t base, uint8_t mark) {
  switch (base) {
    case 'a':
      return mark == V_MARK_BREVE ? 1 : mark == V_MARK_HAT ? 2 : 0;
    case 'e':
      return mark == V_MARK_HAT ? 4 : 3;
    case 'i':
      return 5;
    case 'o':
      return mark == V_MARK_HAT ? 7 : mark == V_MARK_HORN ? 8 : 6;
    case 'u':
      return mark == V_MARK_HORN ? 10 : 9;
    case 'y':
      return 11;
    default:
      return -1;
  }
}

// Upper-case twin of a lower-case Vietnamese letter (every vowel form and đ).
constexpr uint32_t upper_cp(uint32_t cp) {
  return ((cp >= 97 && cp <= 122) || (cp >= 224 && cp <= 254)) ? cp - 32 : cp - 1;
}

constexpr bool is_vowel(const v_letter &l) {
  uint8_t b = l.base;
  return l.mark != V_MARK_STROKE &&
         (b == 'a' || b == 'e' || b == 'i' || b == 'o' || b == 'u' || b == 'y');
}

// Code point of a letter without case, with the given tone (when it is a vowel).
constexpr uint32_t letter_cp(const v_letter &l, uint32_t tone) {
  if (l.mark == V_MARK_STROKE) return kDStroke;
  int row = vowel_row(l.base, l.mark);
  if (row < 0) return l.base;
  return kVowelForms[row][tone <= 5 ? tone : 0];
}

inline constexpr std::string_view kOnsets[] = {
    "",  "b",  "c",   "ch", "d", "đ",  "g",  "gh", "gi", "h", "k",  "kh", "l", "m",
    "n", "ng", "ngh", "nh", "p", "ph", "qu", "r",  "s",  "t", "th", "tr", "v", "x",
};
inline constexpr std::string_view kCodas[] = {"", "c", "ch", "m", "n", "ng", "nh", "p", "t"};

enum NucleusKind : char { kBoth = 'B', kClosed = 'C', kOpen = 'N' };
struct Nucleus {
  std::string_view text;
  NucleusKind kind;
};
inline constexpr Nucleus kNuclei[] = {
    {"a", kBoth},    {"ă", kClosed},  {"â", kClosed},   {"e", kBoth},   {"ê", kBoth},
    {"i", kBoth},    {"o", kBoth},    {"ô", kBoth},     {"ơ", kBoth},   {"u", kBoth},
    {"ư", kBoth},    {"y", kBoth},    {"âu", kOpen},    {"ây", kOpen},  {"eo", kOpen},
    {"êu", kOpen},   {"ia", kOpen},   {"iê", kClosed},  {"iu", kOpen},  {"oa", kBoth},
    {"oă", kClosed}, {"oe", kBoth},   {"ai", kOpen},    {"ao", kOpen},  {"au", kOpen},
    {"ay", kOpen},   {"oi", kOpen},   {"ôi", kOpen},    {"ơi", kOpen},  {"oo", kClosed},
    {"ua", kOpen},   {"uâ", kClosed}, {"uê", kBoth},    {"ui", kOpen},  {"uô", kClosed},
    {"uơ", kOpen},   {"uy", kBoth},   {"ưa", kOpen},    {"ưi", kOpen},  {"ưu", kOpen},
    {"ươ", kClosed}, {"yê", kClosed}, {"iêu", kOpen},   {"yêu", kOpen}, {"oai", kOpen},
    {"oay", kOpen},  {"oeo", kOpen},  {"uây", kOpen},   {"uôi", kOpen}, {"ươi", kOpen},
    {"ươu", kOpen},  {"uya", kOpen},  {"uyê", kClosed}, {"uyu", kOpen}, {"ôô", kClosed},
};

// Plain rendering of letters [first, end) into a small string (no tone, lower case).
struct Plain {
  char text[V_MAX_LETTERS * 2 + 1];
  size_t size;
  std::string_view view() const { return {text, size}; }
};
Plain plain_of(const v_syllable &s, int first, int end);

// Segmentation of a syllable into onset [0, start), nucleus [start, end), coda [end, count).
struct Segments {
  int start;
  int end;
  int ok;  // an int, not a bool: a byte store read back as a word stalls the caller
};
// Inline: every spelling function segments the syllable, several times per key.
inline Segments segment(const v_syllable &s) {
  int n = s.count < 0 ? 0 : s.count > V_MAX_LETTERS ? V_MAX_LETTERS : s.count;
  int start = 0;
  while (start < n && !is_vowel(s.letters[start])) ++start;
  if (start == n) return {n, n, 0};
  int end = start;
  while (end < n && is_vowel(s.letters[end])) ++end;
  int ok = 1;
  for (int k = end; k < n; ++k) ok = ok && !is_vowel(s.letters[k]);
  if (start == 1 && end - start >= 2) {
    const v_letter &a = s.letters[0], &b = s.letters[1];
    bool qu_gi = (a.base == 'q' && b.base == 'u') || (a.base == 'g' && b.base == 'i');
    if (qu_gi && a.mark == 0 && b.mark == 0) start = 2;
  }
  return {start, end, ok};
}

// The syllable calls for a syllable whose segments are known (seg is segment(s)): the analysis of
// a word segments it once per key instead of once per call.
int tone_pos(const v_syllable &s, Segments seg, int old_style);
size_t render_segmented(const v_syllable &s, Segments seg, int old_style, bool with_case, char *buf,
                        size_t size);
int valid_segmented(const v_syllable &s, Segments seg);
// v_normalize, answering the segments of the result.
Segments normalize(v_syllable &s);

}  // namespace zelvan
