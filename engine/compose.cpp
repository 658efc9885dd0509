// Composition of a word's raw keys into one syllable, for Telex and VNI, one key at a time: the
// state after some keys takes the next key, and a copy of it is finished into the syllable.
#include <array>

#include "analysis.h"
#include "letters.h"

using namespace zelvan;

namespace {

char lower_key(char k) {
  return (k >= 'A' && k <= 'Z') ? static_cast<char>(k + 32) : k;
}

// What a key does to the word: it is a plain letter unless its method's table says otherwise.
enum Action : uint8_t {
  kLetter,            // appended as typed
  kTone,              // sets the tone arg, or takes it off when it is already set
  kCircumflex,        // a circumflex on the last a, e or o equal to arg (any of them for 0)
  kHorn,              // a horn or breve by the command key arg ('w', '7' or '8')
  kHornOrU,           // a horn, or a lone ư when the word has no vowel yet
  kStrokeLastLetter,  // a stroke on a d directly before the key
  kStrokeLastD,       // a stroke on the last d of the word
  kRemoveTone,        // takes the tone off
};

struct KeyAction {
  char key;  // lower case
  Action action = kLetter;
  uint32_t arg = 0;
};

constexpr KeyAction kTelex[] = {
    {'a', kCircumflex, 'a'},  {'e', kCircumflex, 'e'},  {'o', kCircumflex, 'o'},
    {'d', kStrokeLastLetter}, {'s', kTone, kToneAcute}, {'f', kTone, kToneGrave},
    {'r', kTone, kToneHook},  {'x', kTone, kToneTilde}, {'j', kTone, kToneDot},
    {'w', kHornOrU},          {'z', kRemoveTone},
};

constexpr KeyAction kVni[] = {
    {'1', kTone, kToneAcute}, {'2', kTone, kToneGrave}, {'3', kTone, kToneHook},
    {'4', kTone, kToneTilde}, {'5', kTone, kToneDot},   {'6', kCircumflex, 0},
    {'7', kHorn, '7'},        {'8', kHorn, '8'},        {'9', kStrokeLastD},
    {'0', kRemoveTone},
};

// A method's table spread over every byte, so that a key finds its action in one step.
using KeyActions = std::array<KeyAction, 256>;

template <size_t N>
constexpr KeyActions spread(const KeyAction (&table)[N]) {
  KeyActions all{};
  for (const KeyAction &a : table) all[static_cast<unsigned char>(a.key)] = a;
  return all;
}

constexpr KeyActions kTelexActions = spread(kTelex);
constexpr KeyActions kVniActions = spread(kVni);

const KeyActions &actions_of(int method) {
  return method == VUPA_VNI ? kVniActions : kTelexActions;
}

struct Composer {
  v_syllable &s;
  vupa_compose_stats &st;
  bool strict;

  int last() const { return s.count - 1; }

  void append(char key) {
    if (s.count >= V_MAX_LETTERS) return;  // letters past the 32nd are dropped
    bool upper = key >= 'A' && key <= 'Z';
    s.letters[s.count++] = {static_cast<uint8_t>(lower_key(key)), 0, static_cast<uint8_t>(upper)};
  }

  bool has_vowel() const {
    for (int i = 0; i < s.count; ++i) {
      if (is_vowel(s.letters[i])) return true;
    }
    return false;
  }

  // Bounds [start, end] of the vowel group ending at the last vowel; false when there is none.
  // The u of a leading "qu" does not belong to the group.
  bool last_group(int &start, int &end) const {
    end = last();
    while (end >= 0 && !is_vowel(s.letters[end])) --end;
    if (end < 0) return false;
    start = end;
    while (start > 0 && is_vowel(s.letters[start - 1])) --start;
    if (start == 1 && s.letters[0].base == 'q' && s.letters[1].base == 'u' && end >= 3) start = 2;
    return true;
  }

  void note_undo(char k) { (k == st.prev_key ? st.undo_adjacent : st.undo_later) = 1; }
  void note_mark(uint8_t base) { (base == st.prev_key ? st.mark_adjacent : st.mark_later) = 1; }

  void tone(uint32_t t, char key) {
    if (!has_vowel() || st.tone_undone) return append(key);
    if (s.tone != t) {
      s.tone = t;
      ++st.tone_count;
      return;
    }
    s.tone = 0;
    st.tone_undone = 1;
    note_undo(lower_key(key));
    append(key);
  }

  bool remove_tone() {
    if (s.tone == 0 || st.tone_undone) return false;
    s.tone = 0;
    return true;
  }

  // After a vowel group that ends the word, a key that would make a valid longer vowel group
  // (oeo, or one completed by an n) is a letter, not a circumflex.
  bool forms_vowel_group(int start, int end, char key) const {
    if (end - start + 1 >= V_MAX_LETTERS) return false;  // no room for the key: not a syllable
    v_syllable trial{};
    for (int i = start; i <= end; ++i) trial.letters[trial.count++] = s.letters[i];
    trial.letters[trial.count++] = {static_cast<uint8_t>(lower_key(key)), 0, 0};
    if (v_valid(&trial)) return true;
    if (trial.count >= V_MAX_LETTERS) return false;
    trial.letters[trial.count++] = {'n', 0, 0};
    return v_valid(&trial) != 0;
  }

  bool circumflex(char target, char key) {
    int start, end;
    if (st.hat_undone || !last_group(start, end)) return false;
    int m = end;
    for (; m >= start; --m) {
      uint8_t b = s.letters[m].base;
      if (target ? b == static_cast<uint8_t>(target) : (b == 'a' || b == 'e' || b == 'o')) break;
    }
    if (m < start || (strict && m != last())) return false;
    v_letter &l = s.letters[m];
    bool ends_word = end == last();
    if (m != last() && ends_word && l.mark != V_MARK_HAT && forms_vowel_group(start, end, key))
      return false;
    if (l.mark == V_MARK_HAT) {
      l.mark = 0;
      st.hat_undone = 1;
      note_undo(lower_key(key));
      append(key);
    } else {
      l.mark = V_MARK_HAT;
      note_mark(l.base);
    }
    return true;
  }

  // Target of a horn or breve command inside the last vowel group: index, mark, and whether it is
  // a u-o pair (the u at the index, the o after it).
  struct HornTarget {
    int at = -1;
    uint8_t mark = V_MARK_HORN;
    bool pair = false;
  };

  HornTarget horn_target(char cmd, int start, int end) const {
    const v_letter *l = s.letters;
    bool w = cmd == 'w', seven = cmd == '7';
    for (int k = start; (w || seven) && k < end; ++k) {
      if (l[k].base == 'u' && l[k + 1].base == 'o') return {k, V_MARK_HORN, true};
    }
    // u-a takes the horn on its u (mưa), except the u of a leading qu (quăng).
    for (int k = start; w && k < end; ++k) {
      bool qu = k == 1 && l[0].base == 'q';
      if (l[k].base == 'u' && l[k + 1].base == 'a' && !qu) return {k, V_MARK_HORN, false};
    }
    static constexpr struct {
      uint8_t base, mark;
      bool breve_cmd;
    } kSingles[] = {
        {'a', V_MARK_BREVE, true}, {'o', V_MARK_HORN, false}, {'u', V_MARK_HORN, false}};
    for (const auto &single : kSingles) {
      if (!(w || (single.breve_cmd ? cmd == '8' : seven))) continue;
      for (int k = end; k >= start; --k) {
        if (l[k].base == single.base) return {k, single.mark, false};
      }
    }
    return {};
  }

  void cancel_horn(const HornTarget &t, char key) {
    st.horn_undone = 1;
    note_undo(lower_key(key));
    v_letter &l = s.letters[t.at];
    if (!t.pair && t.at == st.horn_u_pos) {
      l = {'w', 0, l.upper};  // the ư made by a lone w becomes that w again
      return;
    }
    l.mark = 0;
    if (t.pair) s.letters[t.at + 1].mark = 0;
    append(key);
  }

  bool horn(char cmd, char key) {
    int start, end;
    if (st.horn_undone || !last_group(start, end)) return false;
    HornTarget t = horn_target(cmd, start, end);
    if (t.at < 0 || (strict && t.at + (t.pair ? 1 : 0) != last())) return false;
    v_letter &l = s.letters[t.at];
    v_letter *o = t.pair ? &s.letters[t.at + 1] : nullptr;
    if (l.mark != t.mark || (o && o->mark != t.mark)) {
      l.mark = t.mark;
      if (o) o->mark = t.mark;
      note_mark(o ? o->base : l.base);
    } else {
      cancel_horn(t, key);
    }
    return true;
  }

  void horn_or_u(char key) {
    if (horn('w', key)) return;
    if (st.horn_undone || has_vowel() || s.count >= V_MAX_LETTERS) return append(key);
    st.horn_u_pos = s.count;
    s.letters[s.count++] = {'u', V_MARK_HORN, static_cast<uint8_t>(key == 'W')};
  }

  // A stroke on the d at the given index; a second stroke key takes it off again.
  void stroke(int at, char key) {
    v_letter &l = s.letters[at];
    if (l.mark != V_MARK_STROKE) {
      l.mark = V_MARK_STROKE;
      note_mark('d');
      return;
    }
    l.mark = 0;
    st.stroke_undone = 1;
    note_undo(lower_key(key));
    append(key);
  }

  // Telex strokes a d directly before the key; VNI strokes the last d of the word.
  void stroke_d(char key, bool only_last_letter) {
    int at = last();
    while (at >= 0 && s.letters[at].base != 'd' && !only_last_letter) --at;
    bool found = at >= 0 && s.letters[at].base == 'd';
    if (!found || st.stroke_undone || (strict && at != last())) return append(key);
    stroke(at, key);
  }

  void apply(const KeyAction &a, char key) {
    switch (a.action) {
      case kLetter:
        return append(key);
      case kTone:
        return tone(a.arg, key);
      case kCircumflex:
        if (!circumflex(static_cast<char>(a.arg), key)) append(key);
        return;
      case kHorn:
        if (!horn(static_cast<char>(a.arg), key)) append(key);
        return;
      case kHornOrU:
        return horn_or_u(key);
      case kStrokeLastLetter:
        return stroke_d(key, true);
      case kStrokeLastD:
        return stroke_d(key, false);
      case kRemoveTone:
        if (!remove_tone()) append(key);
        return;
    }
  }

  // A final ươ after a consonant loses the horn on its u: thuơ, so that a tone gives thuở.
  Segments finish() {
    Segments seg = normalize(s);
    int n = s.count;
    if (n < 3) return seg;
    v_letter &u = s.letters[n - 2];
    const v_letter &o = s.letters[n - 1];
    bool final_uo =
        u.base == 'u' && u.mark == V_MARK_HORN && o.base == 'o' && o.mark == V_MARK_HORN;
    if (final_uo && !is_vowel(s.letters[n - 3])) u.mark = 0;
    return seg;  // the u is still a vowel
  }
};

}  // namespace

bool zelvan::is_command_key(int method, char key) {
  return actions_of(method)[static_cast<unsigned char>(lower_key(key))].action != kLetter;
}

bool zelvan::is_tone_key(int method, char key) {
  return actions_of(method)[static_cast<unsigned char>(key)].action == kTone;
}

namespace zelvan {

void compose_start(ComposeState &c, int strict) {
  c.s.count = 0;
  c.s.tone = 0;
  c.st = vupa_compose_stats{};
  c.st.horn_u_pos = -1;
  c.st.strict = strict ? 1 : 0;
}

void compose_key(ComposeState &c, int method, char key) {
  Composer composer{c.s, c.st, c.st.strict != 0};
  composer.apply(actions_of(method)[static_cast<unsigned char>(lower_key(key))], key);
  c.st.prev_key = static_cast<unsigned char>(lower_key(key));
}

Segments compose_finish(const ComposeState &c, v_syllable &out) {
  out = c.s;
  vupa_compose_stats st = c.st;
  return Composer{out, st, c.st.strict != 0}.finish();
}

}  // namespace zelvan

extern "C" void vupa_compose(const vupa_engine *e, v_syllable *out, vupa_compose_stats *stats,
                             int strict) {
  if (!out) return;
  ComposeState c;
  compose_start(c, strict);
  if (e) {
    int n = e->key_count < 0 ? 0 : e->key_count > VUPA_MAX_KEYS ? VUPA_MAX_KEYS : e->key_count;
    for (int i = 0; i < n; ++i) compose_key(c, e->method, e->keys[i]);
  }
  compose_finish(c, *out);
  if (stats) *stats = c.st;
}
