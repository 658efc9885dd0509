// Parsing, tone placement, spelling rules and rendering of single syllables.
#include <gtest/gtest.h>
#include "vupa_internal.h"

#include <string>

#include "test_names.h"

namespace {

// Parses the text and records a non-fatal failure naming it unless v_parse returns 1. The syllable
// is returned either way, so the caller's own checks still run after a parse failure.
v_syllable parse(const char *text) {
  v_syllable s;
  EXPECT_EQ(v_parse(text, &s), 1) << text;
  return s;
}

// Both helpers go through parse, so a text that does not parse is reported twice: once as a parse
// failure and once by the caller's spelling check.
int valid(const char *text) {
  v_syllable s = parse(text);
  return v_valid(&s);
}

int plausible(const char *text) {
  v_syllable s = parse(text);
  return v_plausible(&s);
}

// Renders into a buffer of VUPA_TEXT_SIZE bytes. old_style 1 selects the older tone position, as
// the TonePlacement rows show with hoà against hòa. The byte count that v_render returns is
// dropped here; the Render test checks it.
std::string render(const v_syllable &s, int old_style) {
  char buf[VUPA_TEXT_SIZE];
  v_render(&s, old_style, buf, sizeof buf);
  return buf;
}

TEST(Parse, KeepsLettersMarksCaseAndTone) {
  v_syllable s = parse("Trường");
  ASSERT_EQ(s.count, 6);
  // The tone is stored on the syllable, not on a letter. Read from the rows below, 1 is acute
  // (quý), 2 grave (hoà), 3 hook (khoẻ) and 4 tilde (những).
  EXPECT_EQ(s.tone, 2u);
  const char bases[] = "truong";
  const int marks[] = {0, 0, V_MARK_HORN, V_MARK_HORN, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.letters[i].base, bases[i]) << i;
    EXPECT_EQ(s.letters[i].mark, marks[i]) << i;
    EXPECT_EQ(s.letters[i].upper, i == 0 ? 1 : 0) << i;
  }
  EXPECT_EQ(render(s, 0), "Trường");
  EXPECT_EQ(render(s, 1), "Trường");
  // An uppercase Đ with a dot-below tone on the breved Ặ comes back out of parse and render
  // unchanged.
  EXPECT_EQ(render(parse("ĐẶNG"), 0), "ĐẶNG");
}

TEST(Parse, RejectsWhatIsNotOneSyllable) {
  const std::string too_long(33, 'a');
  // Each input is refused: a digit, a space, 33 letters, two toned vowels, punctuation, and the
  // two raw-byte inputs.
  for (const char *text : {"a1", "ab c", too_long.c_str(), "áà", "a\xCC\x81", "hello!", "\xE1"}) {
    v_syllable s;
    EXPECT_EQ(v_parse(text, &s), 0) << text;
  }
  v_syllable s;
  // Empty text is a syllable with zero letters, not an error. Only a null text or a null output
  // makes v_parse return 0.
  EXPECT_EQ(v_parse("", &s), 1);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(v_parse(nullptr, &s), 0);
  EXPECT_EQ(v_parse("a", nullptr), 0);
}

struct ToneCase {
  const char *name;
  const char *plain;
  uint32_t tone;
  const char *new_style;
  const char *old_style;
};

class TonePlacement : public testing::TestWithParam<ToneCase> {};

// The tone is set directly on the parsed syllable, so placement is tested apart from parsing. With
// hoa and tone 2, the new style puts the grave on a (hoà) and the old style on o (hòa). With a
// final consonant, as in hoang, both styles agree. ng has no vowel, so its tone is not shown.
TEST_P(TonePlacement, RendersInBothStyles) {
  v_syllable s = parse(GetParam().plain);
  s.tone = GetParam().tone;
  EXPECT_EQ(render(s, 0), GetParam().new_style);
  EXPECT_EQ(render(s, 1), GetParam().old_style);
}

INSTANTIATE_TEST_SUITE_P(
    Syllable, TonePlacement,
    testing::Values(
        ToneCase{"hoa2", "hoa", 2, "hoà", "hòa"}, ToneCase{"hoang2", "hoang", 2, "hoàng", "hoàng"},
        ToneCase{"gia2", "gia", 2, "già", "già"}, ToneCase{"quy1", "quy", 1, "quý", "quý"},
        ToneCase{"thuy1", "thuy", 1, "thuý", "thúy"}, ToneCase{"khoe3", "khoe", 3, "khoẻ", "khỏe"},
        ToneCase{"mua1", "mua", 1, "múa", "múa"}, ToneCase{"uyen2", "uyên", 2, "uyền", "uyền"},
        ToneCase{"uwa3", "ưa", 3, "ửa", "ửa"}, ToneCase{"oai1", "oai", 1, "oái", "oái"},
        ToneCase{"gi2", "gi", 2, "gì", "gì"}, ToneCase{"nhuwng4", "nhưng", 4, "những", "những"},
        ToneCase{"ng1", "ng", 1, "ng", "ng"}),
    [](const auto &info) { return zelvan::test::row_name(info.param.name); });

TEST(TonePlacement, NguoiTakesTheToneOnTheHornedO) {
  v_syllable s = parse("ngươi");
  s.tone = 2;
  // The letters are n g ư ơ i, so position 3 is ơ. v_tone_pos with style 0 picks the second horned
  // vowel, and the grave lands there.
  EXPECT_EQ(v_tone_pos(&s, 0), 3);
  EXPECT_EQ(render(s, 0), "người");
}

// The list covers gi acting as an onset (gì, giếng), qu with a glide, uyê, and syllables with no
// onset (ạ, ăn, yêu).
TEST(Spelling, ValidSyllables) {
  for (const char *w : {"ke",   "ca",  "nghe", "ghe",   "gì",    "bách",  "tuần", "xoong",
                        "thuở", "đi",  "qua",  "người", "khuya", "quyển", "gió",  "giữa",
                        "oẳn",  "yêu", "ạ",    "ăn",    "giếng", "giềng", "giếc"})
    EXPECT_EQ(valid(w), 1) << w;
}

TEST(Spelling, InvalidSyllables) {
  for (const char *w :
       {"ka",  "ce",  "ngha", "ge",  "bàch", "ing", "êng", "ănh", "thuởng", "fa",    "qu",
        "gha", "ngi", "tiê",  "quu", "bc",   "đ",   "ăi",  "jam", "yê",     "giênh", "giềnh"})
    EXPECT_EQ(valid(w), 0) << w;
  // A zero-letter syllable is invalid for v_valid, even though v_parse accepts the empty text.
  v_syllable empty{};
  EXPECT_EQ(v_valid(&empty), 0);
}

// The spelling rules read each letter as it is written: a mark the letter cannot carry (a hat on
// u, a horn on a) leaves the plain letter, and the same letters written with marks they can
// carry are other letters.
TEST(Spelling, ReadsLettersAsTheyAreWritten) {
  // Builds the syllable letter by letter, bypassing v_parse, so letter and mark pairs that parsing
  // never yields can be fed to the rules. Each v_letter is written as {base, mark, upper}.
  auto syllable = [](std::initializer_list<v_letter> letters, uint32_t tone) {
    v_syllable s{};
    for (const v_letter &l : letters) s.letters[s.count++] = l;
    s.tone = tone;
    return s;
  };
  struct Case {
    v_syllable s;
    int valid, plausible;
  } cases[] = {
      {syllable({{'t', 0, 0}, {'u', V_MARK_HAT, 0}, {'n', 0, 0}}, 0), 1, 1},                // tun
      {syllable({{'t', 0, 0}, {'u', V_MARK_HORN, 0}, {'n', 0, 0}, {'h', 0, 0}}, 0), 0, 1},  // tưnh
      {syllable({{'t', 0, 0}, {'u', V_MARK_HAT, 0}, {'n', 0, 0}, {'h', 0, 0}}, 0), 0, 1},   // tunh
      {syllable({{'c', 0, 0}, {'a', V_MARK_HORN, 0}, {'c', 0, 0}}, 1), 1, 1},               // các
      {syllable({{'c', 0, 0}, {'a', V_MARK_BREVE, 0}, {'c', 0, 0}}, 2), 0, 1},              // cằc
      {syllable({{'d', V_MARK_STROKE, 1}, {'i', 0, 0}}, 0), 1, 1},                          // Đi
      {syllable({{'t', V_MARK_STROKE, 0}, {'i', 0, 0}}, 0), 0, 1},            // a stroke on t
      {syllable({{'n', 0, 0}, {'g', V_MARK_HAT, 0}, {'h', 0, 0}}, 0), 0, 1},  // ngh, begun
      {syllable({{'g', 0, 0}, {'i', 0, 0}, {'e', V_MARK_HAT, 0}, {'c', 0, 0}}, 1), 1, 1},  // giếc
      {syllable({{'n', 0, 0}, {'g', 0, 0}, {'h', 0, 0}, {'n', 0, 0}}, 0), 0, 0},           // nghn
  };
  // The syllable is rendered first so that a failure message shows the text as written.
  for (const auto &c : cases) {
    char text[VUPA_TEXT_SIZE];
    v_render(&c.s, 0, text, sizeof text);
    EXPECT_EQ(v_valid(&c.s), c.valid) << text;
    EXPECT_EQ(v_plausible(&c.s), c.plausible) << text;
  }
}

// Plausible accepts prefixes that the valid test rejects (ng, q, đ, tiê, ngh), since typing can
// still complete them.
TEST(Spelling, PlausibleWhileTyping) {
  for (const char *w : {"ng", "q", "tan", "tang", "tanh", "", "đ", "ngh", "tiê", "thuo"})
    EXPECT_EQ(plausible(w), 1) << w;
  for (const char *w : {"tag", "bc", "wa", "tah", "ax", "hel"}) EXPECT_EQ(plausible(w), 0) << w;
}

struct RepairCase {
  const char *in;
  const char *out;
};

TEST(Spelling, RepairsOnsets) {
  const RepairCase cases[] = {{"ka", "ca"},    {"ce", "ke"},    {"ge", "ghe"},   {"gê", "ghê"},
                              {"gha", "ga"},   {"nge", "nghe"}, {"ngi", "nghi"}, {"ngha", "nga"},
                              {"NGE", "NGHE"}, {"Nge", "Nghe"}, {"Ka", "Ca"},    {"cy", "ky"}};
  // v_spell_rules rewrites the onset to agree with the next vowel and returns 1 on a change. ge
  // gains an h (ghe), gha loses one (ga), and k and c swap. In these rows the inserted h follows
  // the case around it: NGE becomes NGHE and Nge becomes Nghe.
  for (const auto &c : cases) {
    v_syllable s = parse(c.in);
    EXPECT_EQ(v_spell_rules(&s), 1) << c.in;
    EXPECT_EQ(render(s, 0), c.out) << c.in;
  }
  // Syllables already spelled right return 0 and render exactly as they were typed.
  for (const char *w : {"gi", "ke", "nghe", "ga", "hoa"}) {
    v_syllable s = parse(w);
    EXPECT_EQ(v_spell_rules(&s), 0) << w;
    EXPECT_EQ(render(s, 0), w);
  }
}

TEST(Spelling, InsertingALetterFailsWhenFull) {
  v_syllable s = parse("ge");
  // The count is forced to V_MAX_LETTERS and the tail is filled with n, so ge has no room for its
  // h. v_spell_rules then returns 0 without growing count.
  s.count = V_MAX_LETTERS;
  for (int i = 2; i < V_MAX_LETTERS; ++i) s.letters[i] = {'n', 0, 0};
  EXPECT_EQ(v_spell_rules(&s), 0);
  EXPECT_EQ(s.count, V_MAX_LETTERS);
}

TEST(Normalize, HornAgreementOfUo) {
  // v_normalize joins the horns of u and o into ươ only in rows where another letter follows the o
  // (ưon, uơi). thuơ, huơ and the bare ưo are left unchanged.
  const RepairCase cases[] = {{"ưon", "ươn"}, {"uơi", "ươi"}, {"thuơ", "thuơ"},
                              {"huơ", "huơ"}, {"ưo", "ưo"},   {"ươn", "ươn"}};
  for (const auto &c : cases) {
    v_syllable s = parse(c.in);
    v_normalize(&s);
    EXPECT_EQ(render(s, 0), c.out) << c.in;
  }
}

TEST(Render, CutsAtCharacterBoundaries) {
  v_syllable s = parse("ăn");
  char buf[8];
  // ă takes 2 bytes and n takes 1. Size 4 fits both plus the terminator (3 returned), size 3 fits
  // only ă, and size 2 cannot fit ă with its terminator, so the output is empty. Size 0 writes
  // nothing, not even a terminator.
  EXPECT_EQ(v_render(&s, 0, buf, 4), 3u);
  EXPECT_STREQ(buf, "ăn");
  EXPECT_EQ(v_render(&s, 0, buf, 3), 2u);
  EXPECT_STREQ(buf, "ă");
  EXPECT_EQ(v_render(&s, 0, buf, 2), 0u);
  EXPECT_STREQ(buf, "");
  buf[0] = 'x';
  EXPECT_EQ(v_render(&s, 0, buf, 0), 0u);
  EXPECT_EQ(buf[0], 'x');
  v_syllable upper = parse("ĂN");
  EXPECT_EQ(v_render_lower(&upper, 0, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "ăn");
  v_syllable duoc = parse("Được");
  // Letters 1 and 2 of Được are ư and ợ. The range ends before index 3, and the tone is dropped,
  // giving ươ in 4 bytes.
  EXPECT_EQ(v_plain(&duoc, 1, 3, buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "ươ");
}

TEST(Utf8, PutNeedsRoomForATerminator) {
  char buf[8] = {};
  // utf8_put writes only if the encoding plus a terminator fits. A 3-byte point needs size 4 and a
  // 1-byte point needs size 2; anything smaller returns 0.
  EXPECT_EQ(utf8_put(0x1EA1, buf, 3), 0);
  EXPECT_EQ(utf8_put(0x1EA1, buf, 4), 3);
  EXPECT_EQ(utf8_put(0x61, buf, 2), 1);
  EXPECT_EQ(utf8_put(0x61, buf, 1), 0);
  EXPECT_EQ(utf8_put(0x1F600, buf, 5), 4);
  EXPECT_EQ(std::string(buf, 4), "\xF0\x9F\x98\x80");
}

TEST(Utf8, GetReplacesBrokenSequences) {
  struct {
    const char *text;
    uint32_t cp;
    int advance;
  } cases[] = {{"ạ", 0x1EA1, 3},         {"\x80z", 0xFFFD, 1}, {"\xF8z", 0xFFFD, 1},
               {"\xE1\x80z", 0xFFFD, 2}, {"\xC3", 0xFFFD, 1},  {"\xF0\x9F\x98\x80", 0x1F600, 4}};
  for (const auto &c : cases) {
    const char *p = c.text;
    // A broken sequence decodes to 0xFFFD and advances only over the bytes it examined, by 1 or 2
    // here, never over the following z.
    EXPECT_EQ(utf8_get(&p), c.cp) << c.text;
    EXPECT_EQ(p - c.text, c.advance) << c.text;
  }
  // utf8_count counts code points, not bytes: ệ is one of the 8 in việt nam.
  EXPECT_EQ(utf8_count("việt nam"), 8u);
  EXPECT_EQ(utf8_count(""), 0u);
}

}  // namespace
