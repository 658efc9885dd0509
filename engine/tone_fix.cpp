// Hook above and tilde are the tones most often confused: a syllable that is no word with one of
// them is repaired to the other when that makes a known word.
#include "pipeline.h"

using namespace zelvan;

namespace {

bool known_in_either_style(const v_syllable &s) {
  char text[VUPA_TEXT_SIZE];
  for (int old_style = 0; old_style <= 1; ++old_style) {
    v_render_lower(&s, old_style, text, sizeof text);
    if (dict_has(kTableSyllables, text)) return true;
  }
  return false;
}

}  // namespace

extern "C" int vupa_fix_hoi_nga(v_syllable *s) {
  if (!s || !dict_loaded(kTableSyllables) || (s->tone != kToneHook && s->tone != kToneTilde))
    return 0;
  if (known_in_either_style(*s)) return 0;
  uint32_t was = s->tone;
  s->tone = was == kToneHook ? kToneTilde : kToneHook;
  if (known_in_either_style(*s)) return 1;
  s->tone = was;
  return 0;
}
