// The per-word language decision: the Vietnamese reading of the keys, or the keys as typed. It
// runs on every key (with no following character) to choose the composing text, and flags a word
// that is common in both languages for the commit; the engine keeps it, so that the commit
// decides again only when the character after the word or the context changes the answer.
#include "decide.h"

#include <cstring>

#include "letters.h"
#include "text.h"

namespace zelvan {

namespace {

// More tone changes than this in one word are no typing of a Vietnamese word.
constexpr int kMaxToneChanges = 2;
// A word known to both tables takes the language in which it is this many times more frequent.
constexpr double kClearlyMoreFrequent = 30;
// Words in capitals of fewer keys are mostly abbreviations (PDF, EPS, HAR); from this many keys
// on, a tone key on a common reading marks a Vietnamese word.
constexpr int kMinCapsKeys = 4;
// A word in capitals of one key fewer reads as Vietnamese only when it begins with a consonant
// and its reading is this frequent (BỎ, CÓ, VẼ; not ÉP for EPS or HẢ for HAR).
constexpr uint32_t kShortCapsFrom = 100;
// Share of the English prior left to a capitalised word inside a Vietnamese sentence.
constexpr double kNameInSentenceShare = 0.3;
// Letters from which a VNI tone digit on a frequent word shows a Vietnamese word in code.
constexpr int kMinVniToneLetters = 3;

// A word typed in capitals with one tone key whose reading is a common Vietnamese word and whose
// keys are no English word, wherever the tone key was typed (VIEETJ, NGUOWIF, KHOSA, BOR; in VNI
// the tone keys are the digits, so CANH3 and BO3 are the same case).
bool common_capitals(const WordView &w, bool in_v, uint32_t cnt) {
  if (w.english || !in_v || w.st.tone_count != 1) return false;
  if (w.count >= kMinCapsKeys) return cnt > kCommonAbove;
  bool onset = w.s.count > 0 && !is_vowel(w.s.letters[0]);
  return w.count == kMinCapsKeys - 1 && onset && cnt >= kShortCapsFrom;
}

// Characters that join the parts of identifiers, options and file names (user_id, --width=N,
// file.cs), and a digit right after the word (item1). A word that plainly means Vietnamese still
// composes next to them, so placeholders such as TẬP_TIN, KIỂU_DÁNG_1 or HỘP1 and abbreviations
// such as t.mục come out as the user meant them.
bool joined_by_separator(const WordView &w, uint32_t following) {
  uint32_t before = w.e->char_before_word;
  return before == '_' || before == '=' || before == '.' || following == '_' || is_digit(following);
}

// The word before the underscore came out as a composed Vietnamese word: the identifier is a
// Vietnamese name (BỘ_LỌC, TÊN_NÚT, ĐẶC_TẢ), and its next part is decided as the next word of a
// Vietnamese sentence would be. Identifiers that begin with an English word or an abbreviation
// (user_id, max_len, tmp_dir) never compose their first part, so they stay as typed.
bool continues_vietnamese_name(const WordView &w) {
  const vupa_engine &e = *w.e;
  if (e.char_before_word != '_' || e.space_before || e.last_lang != VUPA_LANG_VI) return false;
  for (const char *p = e.prev_word; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

// A lone key right after a hyphen or a slash is an option or a mode letter (-w, e/r/w), never
// the word ư.
bool option_letter(const WordView &w) {
  uint32_t before = w.e->char_before_word;
  return w.count == 1 && (before == '-' || before == '/');
}

// Keys typed inside code-like text (identifiers, numbers, mixed case) are left alone; only a
// doubled d after a digit is still composed, as the currency sign (10dd gives 10đ).
bool code_like(const WordView &w, uint32_t following, bool plainly_vietnamese) {
  static constexpr char kCodeBefore[] = "#$@\\";
  uint32_t before = w.e->char_before_word;
  bool joined = joined_by_separator(w, following) && !continues_vietnamese_name(w);
  bool like = (joined && !plainly_vietnamese) ||
              (before && before < 128 && std::strchr(kCodeBefore, static_cast<int>(before))) ||
              is_digit(before) || w.shape == kShapeInnerCapital ||
              w.st.tone_count > kMaxToneChanges || option_letter(w);
  return std::strcmp(w.keys_lower, "dd") == 0 ? like && !is_digit(before) : like;
}

// Keys whose reading is a common Vietnamese word, with a mark only a Vietnamese typist makes on
// purpose: one from a doubled key (aa, ow, dd) on a reading that beats the keys as an English
// word, or a single tone key on a frequent word whose keys are no English word (TUFY_CHOJN, in
// VNI TUY2_CHON5), or on a common one typed in capitals, as placeholders are. In VNI a letter and a
// digit is also how short identifiers look (user_a1, sha1), so there the tone counts from three
// letters on.
bool plainly_vietnamese(const WordView &w, uint32_t cnt) {
  if (w.st.mark_adjacent && cnt > kCommonAbove) {
    return !w.english || !vupa_english_wins(w.e, w.keys_lower, w.reading_lower, nullptr, 1,
                                            kPriorAfterVietnamese);
  }
  if (w.shape == kShapeCapitals && common_capitals(w, cnt > 0, cnt)) return true;  // DÀI_TRANG
  bool long_enough = w.e->method != VUPA_VNI || w.s.count >= kMinVniToneLetters;
  return !w.english && w.st.tone_count == 1 && cnt >= kFrequentFrom && long_enough;
}

// A choice the user taught the engine for these keys.
bool learned_choice(const WordView &w, Decision &out) {
  if (!(w.e->options & VUPA_OPT_LEARN) || !w.changed) return false;
  const char *choice = dict_val(kTableLearned, w.keys_lower);
  if (!choice || choice[1]) return false;
  if (choice[0] == kChoiceVietnamese) set_decision(out, w.reading, VUPA_LANG_VI, kReasonDefault);
  if (choice[0] == kChoiceAsTyped) set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);
  return choice[0] == kChoiceVietnamese || choice[0] == kChoiceAsTyped;
}

// Code-like context and words typed in capitals. True when the decision is made here.
bool technical_context(const WordView &w, uint32_t following, Decision &out, bool want) {
  if (!w.changed || !w.autolang) return false;
  uint32_t cnt = w.syllable_count;
  bool in_v = cnt > 0;
  bool code = code_like(w, following, plainly_vietnamese(w, cnt));
  bool caps_continue = w.e->last_all_caps && w.e->caps_run > 0 && in_v;
  bool common_caps = common_capitals(w, in_v, cnt);
  // A Vietnamese reading worth a second look: common, or marked by a doubled key (ĐÀ, NẴNG).
  bool common = in_v && (cnt > kCommonAbove || w.st.mark_adjacent);
  bool readable = common && !w.english;
  // Two words in capitals in a row that both read as Vietnamese words, the first rather
  // Vietnamese than English: a heading or a sign typed in capitals (HOÀ BÌNH, CHÚ Ý, CÓ NÚT). The
  // second is then decided as any word, so an English word there still has its say.
  bool caps_pair = common && pending_capitals_read_vietnamese(*w.e);
  // A single capital letter with its tone after a Vietnamese word that usually goes before it
  // is a capitalised word, not a code (Châu Á, tiếng Ý; in VNI A1 and Y1).
  bool capital_letter =
      w.shape == kShapeCapitals && w.s.count == 1 && follows_usual_word(*w.e, w.reading);
  bool go_on;
  if (w.shape != kShapeCapitals || caps_continue || common_caps || caps_pair || capital_letter) {
    go_on = !code;
  } else if (!w.st.mark_adjacent) {
    // Any Vietnamese reading of keys that are no English word waits for the next word (PHÁO HOA).
    if (want && in_v && (cnt > kCommonAbove || !w.english)) out.ambiguous = 1;
    go_on = false;
  } else {
    if (want && readable) out.ambiguous = 1;
    go_on = cnt > kCommonAbove && !code;
  }
  if (!go_on) set_decision(out, w.keys, VUPA_LANG_UNKNOWN, kReasonAsTyped);
  return !go_on;
}

// The reading is spelled exactly as typed: the word tables tell the language. Letters joined to
// a digit (the E of E118, the x of 0x1F) are part of a code or a number and tell none.
void decide_unchanged(const WordView &w, uint32_t following, Decision &out) {
  bool in_v = w.syllable_count > 0;
  bool vi = in_v && !is_digit(following) && !is_digit(w.e->char_before_word);
  if (!w.english) return set_decision(out, w.keys, vi ? VUPA_LANG_VI : 0, kReasonDefault);
  if (!in_v) return set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonDefault);
  set_decision(out, w.keys, VUPA_LANG_UNKNOWN, kReasonDefault);
  if (!w.autolang || w.count < 2 || !dict_loaded(kTableSyllables)) return;
  double pe = static_cast<double>(w.english_count) / dict_total(kTableEnglish);
  double pv = static_cast<double>(w.syllable_count) / dict_total(kTableSyllables);
  if (pe > kClearlyMoreFrequent * pv)
    set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonBothTables);
  if (pv > kClearlyMoreFrequent * pe) set_decision(out, w.keys, VUPA_LANG_VI, kReasonBothTables);
}

// A capitalised word inside a Vietnamese sentence is a name, and a name among Vietnamese words is
// mostly written in Vietnamese syllables (Châu Á, Hà Nội); English words there are lower case
// unless they are names themselves. Its English prior shrinks accordingly, as long as the keys
// changed the tone at most once (Dwarf, with two tone keys, is no syllable typed on purpose).
double name_prior(const WordView &w) {
  const vupa_engine &e = *w.e;
  bool inside =
      e.last_lang == VUPA_LANG_VI && e.space_before && !e.capitalize_next && w.st.tone_count <= 1;
  return w.shape == kShapeLeadingCapital && inside ? kNameInSentenceShare * w.prior : w.prior;
}

// Whether the keys can win as a foreign word at all: vupa_english_wins answers no for keys that
// are neither an English word nor in the user's own usage, and the steps around it then change
// nothing either. Most Vietnamese words are such keys, and this spares them the weighing.
bool may_read_foreign(const WordView &w) {
  bool learn = w.e->options & VUPA_OPT_LEARN;
  return w.english || (learn && dict_count(kTablePersonal, w.keys_lower) > 0);
}

// A valid reading that differs from the keys: Vietnamese unless the foreign reading wins.
void decide_changed(const WordView &w, Decision &out, bool want) {
  if (w.autolang && w.english && w.st.mark_later && !w.st.mark_adjacent)
    return set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);  // data, not dât
  if (w.mends.seen_as_typed)
    return set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);  // anfa, not ần
  if (w.autolang && may_read_foreign(w)) {
    char other[VUPA_TEXT_SIZE];
    render_segmented(w.s, w.seg, !w.old_style, false, other, sizeof other);
    if (want && w.english) out.ambiguous = w.syllable_count > 0 || dict_has(kTableSyllables, other);
    // A Vietnamese word before that usually goes with the reading outweighs the English word.
    bool usual = w.english && follows_usual_word(*w.e, w.reading);
    // An English word before that usually goes with the keys outweighs the Vietnamese reading.
    bool english_pair = w.english && !usual && follows_usual_english_word(*w.e, w.keys_lower);
    if (english_pair || (!usual && vupa_english_wins(w.e, w.keys_lower, w.reading_lower, other,
                                                     w.st.mark_adjacent, name_prior(w))))
      return set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonForeign);
  }
  if (w.mends.tone_swapped) {
    out.fixed = 1;
    copy_cut(out.text, sizeof out.text, w.mends.mended);
    out.mode = VUPA_LANG_VI;
    return;
  }
  set_decision(out, w.reading, VUPA_LANG_VI, kReasonDefault);
}

}  // namespace

void decide_word(const WordView &w, uint32_t following, bool want, Decision &out) {
  if (w.count > V_MAX_LETTERS) return set_decision(out, w.keys, VUPA_LANG_FOREIGN, kReasonAsTyped);
  if (learned_choice(w, out) || technical_context(w, following, out, want)) return;
  if (!w.valid) return decide_invalid(w, out, w.autolang && code_like(w, following, false));
  if (!w.changed) return decide_unchanged(w, following, out);
  decide_changed(w, out, want);
}

void set_decision(Decision &out, const char *text, int mode, int reason) {
  copy_cut(out.text, sizeof out.text, text);
  out.mode = mode;
  out.reason = reason;
}

bool known_vietnamese_word(const char *lower) {
  return dict_has(kTableSyllables, lower) != 0;
}

double english_prior(const vupa_engine &e) {
  if (e.last_lang == VUPA_LANG_FOREIGN) return kPriorAfterForeign;
  if (e.last_lang == VUPA_LANG_VI) return kPriorAfterVietnamese;
  return e.lang_before == VUPA_LANG_FOREIGN ? kPriorForeignBefore : kPriorUnknown;
}

int decision_following_class(uint32_t following) {
  // The rules of this file tell these following characters apart and no others; a rule that
  // reads another one gives it a class here.
  return following == '_' ? 1 : is_digit(following) ? 2 : 0;
}

}  // namespace zelvan

extern "C" void vupa_decide(const vupa_engine *e, uint32_t following, char *text, int *mode,
                            int *fixed, int *reason, int *ambiguous) {
  if (!e || !text || !mode || !fixed || !reason) return;
  const zelvan::Decision &d = zelvan::decide_language(*e, following);
  zelvan::copy_cut(text, VUPA_TEXT_SIZE, d.text);
  *mode = d.mode;
  *fixed = d.fixed;
  *reason = d.reason;
  if (ambiguous) *ambiguous = d.ambiguous;
}
