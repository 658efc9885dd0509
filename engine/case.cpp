// Case of words: the exported capitalisation, all-caps test and lower form, and the transfer of
// one word's capitalisation onto a replacement text, which every correction and expansion uses.
#include <cstring>

#include "text.h"

using namespace zelvan;

namespace {

constexpr size_t kWordBytes = 94;  // longest word of a replacement that is re-rendered

struct ModelCase {
  bool all_upper = false;
  bool first_upper = false;
};

ModelCase case_of(const char *model) {
  v_syllable s;
  ModelCase c;
  if (!model || !v_parse(model, &s) || s.count == 0) return c;
  c.all_upper = true;
  for (int i = 0; i < s.count; ++i) c.all_upper = c.all_upper && s.letters[i].upper;
  c.first_upper = s.letters[0].upper;
  return c;
}

// One word of the replacement in the model's case and the new tone style; a word that is not
// a syllable is kept as written.
void render_word(const char *word, ModelCase c, bool first, char *out, size_t size) {
  v_syllable s;
  if (!v_parse(word, &s)) return copy_cut(out, size, word);
  for (int i = 0; i < s.count; ++i) {
    s.letters[i].upper = c.all_upper || (first && i == 0 && c.first_upper);
  }
  v_render(&s, 0, out, size);
}

// Appends text whole, or nothing when it does not fit.
bool append_whole(char *out, size_t size, size_t &len, const char *text, size_t n) {
  if (len + n >= size) return false;
  std::memcpy(out + len, text, n);
  len += n;
  out[len] = '\0';
  return true;
}

}  // namespace

extern "C" void vupa_case_transfer(const char *model, const char *replacement, char *out,
                                   size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!replacement) return;
  ModelCase c = case_of(model);
  size_t len = 0;
  bool first = true;
  for (const char *p = replacement; *p;) {
    if (*p == ' ') {
      if (!append_whole(out, size, len, " ", 1)) return;
      ++p;
      continue;
    }
    size_t n = std::strcspn(p, " ");
    char word[kWordBytes + 1], shaped[VUPA_TEXT_SIZE];
    word[0] = '\0';
    append_cut_n(word, sizeof word, p, n);
    render_word(word, c, first, shaped, sizeof shaped);
    if (!append_whole(out, size, len, shaped, std::strlen(shaped))) return;
    first = false;
    p += n;
  }
}

extern "C" void vupa_lower_form(const char *word, char *out, size_t size) {
  lower_form(word ? word : "", out, size);
}

extern "C" void vupa_capitalize(char *text) {
  if (text) capitalize(text, std::strlen(text) + 1);
}

extern "C" int vupa_is_all_caps(const char *word) {
  return is_all_caps(word) ? 1 : 0;
}
