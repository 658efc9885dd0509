// Word pairs as evidence in the language decision: keys that spell an English word (this, thus)
// still mean the Vietnamese reading when the Vietnamese word next to it often goes with that
// reading in Vietnamese text (thí dụ, thú vị), and keys whose reading is a common Vietnamese word
// (max, tar) still mean the English word when the English word next to them often goes with them
// in English text (max size, tar file).
#include <cstring>

#include "decide.h"
#include "text.h"

namespace zelvan {

namespace {

// Times a pair must have been seen in Vietnamese text to count as usage rather than chance.
constexpr uint32_t kUsualPairFrom = 3;

// The lower-case form of a word in the tone style of the pair table, or empty.
void pair_form(const char *word, char *out, size_t size) {
  out[0] = '\0';
  if (word && *word) copy_cut(out, size, lower_form_of(word));
}

// Whether the two words, in lower case, were seen in a row often enough in a table of pairs.
bool usual_in(int table, const char *first, const char *second) {
  char a[VUPA_TEXT_SIZE], b[VUPA_TEXT_SIZE];
  pair_form(first, a, sizeof a);
  pair_form(second, b, sizeof b);
  if (!a[0] || !b[0] || std::strlen(a) + std::strlen(b) + 2 > VUPA_TEXT_SIZE) return false;
  append_cut(a, sizeof a, " ");
  append_cut(a, sizeof a, b);
  return dict_raw_count(table, a) >= kUsualPairFrom;
}

// A word that went out exactly as typed: no letter beyond ASCII.
bool as_typed(const char *word) {
  for (const char *p = word; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return *word != '\0';
}

}  // namespace

bool usual_pair(const char *first, const char *second) {
  return usual_in(kTablePairs, first, second);
}

bool usual_english_pair(const char *first, const char *second) {
  return as_typed(first) && as_typed(second) && usual_in(kTableEnglishPairs, first, second);
}

bool follows_usual_word(const vupa_engine &e, const char *reading) {
  return e.space_before && e.last_lang == VUPA_LANG_VI && usual_pair(e.prev_word, reading);
}

bool follows_usual_english_word(const vupa_engine &e, const char *keys) {
  return e.space_before && e.last_lang != VUPA_LANG_VI && usual_english_pair(e.prev_word, keys);
}

}  // namespace zelvan
