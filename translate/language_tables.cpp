/*
 * Holds the fixed data for language detection in function-local statics that are built on first
 * call and only read afterwards. Stop words and accented letters are written as UTF-8 strings per
 * language code; buildTables turns each string into a WordSet or LetterSet keyed by that code, and
 * lookup gives null for a code without a list. scriptOfLetter scans the script ranges in order, so
 * the earlier of two overlapping ranges would win.
 */
#include "language_tables.h"

#include <unicode/unistr.h>

#include <map>
#include <sstream>

namespace zelvan::VupaLanguages {

const std::vector<ScriptRange> &scriptRanges() {
  // Greek Extended at U+1F00 lies just above U+1E00 to U+1EFF, which is absent here and left to
  // scriptOfLetter's Latin fallback.
  static const std::vector<ScriptRange> ranges = {
      {0xAC00, 0xD7AF, "Hang"}, {0x1100, 0x11FF, "Hang"}, {0x3130, 0x318F, "Hang"},
      {0x3040, 0x30FF, "Kana"}, {0x31F0, 0x31FF, "Kana"}, {0xFF66, 0xFF9F, "Kana"},
      {0x4E00, 0x9FFF, "Han"},  {0x3400, 0x4DBF, "Han"},  {0xF900, 0xFAFF, "Han"},
      {0x0E00, 0x0E7F, "Thai"}, {0x0590, 0x05FF, "Hebr"}, {0x0370, 0x03FF, "Grek"},
      {0x1F00, 0x1FFF, "Grek"}, {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"},
      {0x0600, 0x06FF, "Arab"}, {0x0750, 0x077F, "Arab"}, {0xFB50, 0xFDFF, "Arab"},
      {0xFE70, 0xFEFF, "Arab"}, {0x0400, 0x04FF, "Cyrl"},
  };
  return ranges;
}

std::string_view languageOfScript(std::string_view script) {
  // Han, Kana, Arabic and Cyrillic have no entry; detection settles them by letter tests before
  // this table is asked.
  static const std::map<std::string_view, std::string_view> table = {
      {"Hang", "ko"}, {"Thai", "th"}, {"Hebr", "he"},
      {"Grek", "el"}, {"Deva", "hi"}, {"Beng", "bn"},
  };
  auto it = table.find(script);
  return it == table.end() ? std::string_view() : it->second;
}

LetterSet letterSet(std::string_view utf8) {
  LetterSet set;
  // ICU replaces malformed UTF-8 with U+FFFD, so a bad literal would add that character to the
  // set.
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
  // moveIndex32 steps one code point at a time, so a surrogate pair is inserted as a single
  // scalar.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) set.insert(text.char32At(i));
  return set;
}

namespace {

// One space-separated list per language.
const std::map<std::string_view, std::string_view> kStopWords = {
    {"en",
     "the of and to in is that for it with as was on are by this be from at have has were "
     "which not or an but they their his he she its been will would can also more one there "
     "who"},
    {"vi",
     "và của là có không cho được người những các một trong với này đã khi thì cũng như để "
     "đến từ"},
    {"fr",
     "le la les des et est une du que qui dans pour pas sur au aux par avec ce il elle sont "
     "été plus ont se ne son sa ses mais leur lui cette ou a l d qu n un en ans"},
    {"de",
     "der die das und ist nicht ein eine zu den von mit sich des auf für im dem auch es als "
     "werden wird bei nach aus wie oder sind war wurde einer durch noch über ich habe hat "
     "haben wir sie er man kein keine mein dein ihr uns"},
    {"es",
     "el la los las del y que en un una es por con para se no su al lo como más pero sus fue "
     "ha son entre también sobre este esta muy desde hay"},
    {"pt",
     "o os as do da dos das e que em um uma é para com não se no na nos nas por mais ao como "
     "foi seu sua são também pelo pela entre isso ou já"},
    {"it",
     "il lo gli le di del della dei delle e che è un una per con non si nel nella al alla "
     "sono da anche come più ma ha stato questo questa degli nel ci sul dalla suo sua anni "
     "dopo essere loro quando tra molto tutti ancora solo stati hanno era erano"},
    {"da",
     "og i at det er en til på af den med for som de ikke har var et fra kan der han sig vil "
     "blev også efter eller hun deres fik sagde over ved mod nu hvis nogle kun op ud hvor "
     "meget være kl denne derefter havde blevet mange andre første siden hendes jeg skal "
     "kunne mellem omkring"},
    {"sv",
     "och i att det som är en på för av med till den inte har var ett de om sig från kan han "
     "hon också eller efter blev vid över sade fick hade upp ut när bara även detta deras "
     "mycket sedan hennes jag ska kunde mellan sina sitt första"},
    {"id",
     "yang dan di ini itu dengan untuk dari dalam tidak akan pada adalah ke juga karena oleh "
     "atau ada bisa telah sebagai mereka lebih saat tersebut sebuah setelah sedang menjadi "
     "bahwa para seorang tahun mengatakan masih sudah belum hanya namun bagi dia ia"},
    {"tr",
     "ve bir bu da de için ile çok olarak daha olan gibi ama en kadar sonra ne var değil her "
     "o olduğu ise mi ki tarafından"},
    {"pl",
     "i w na z się nie do że to jest jak o po co ale od za przez są być jego jej oraz który "
     "która może także tak"},
    {"cs",
     "a v se na je že to s z do o i ve jako pro by které který ale jsou být jeho také podle "
     "při po už než bylo"},
    {"hu",
     "a az és hogy nem is egy van meg de ez azt el mint csak volt már ki kell vagy amely ezt "
     "után még sok be fel le lesz pedig mai napi ezzel között szerint aki ami"},
    {"ro",
     "și în de la a cu că pe din care este un o nu se mai sau pentru fost ca sunt prin au dar "
     "ei acest după"},
    {"lv",
     "un ir ar par no uz kas tas ka to bet arī vai lai bija viņš viņa kā pēc tikai savu var "
     "tā šis"},
    {"is",
     "og að í á er sem til um með það var ekki en hann við af hún eru fyrir hafa eða þá þetta "
     "frá"},
};

// Precomposed letters only, one scalar each. Letters are shared between languages (ö is listed for
// de, sv, hu, is and tr), so one letter alone does not single out a language.
const std::map<std::string_view, std::string_view> kAccented = {
    {"de", "äöüß"},       {"fr", "èêëçœàâîôûù"},   {"es", "ñ¿¡áíóú"},
    {"pt", "ãõçáâêôà"},   {"it", "àèìòù"},         {"da", "æøå"},
    {"sv", "äöå"},        {"cs", "ěščřžůýáíéňťď"}, {"pl", "ąęłńśźżóć"},
    {"hu", "őűöüáéíóú"},  {"ro", "ăâîșşțţ"},       {"lv", "āēīūģķļņčšž"},
    {"is", "ðþæöáéíóúý"}, {"tr", "ğışçöü"},        {"vi", "àáèéêìíòóôõùúýâãă"},
};

// The keys view the static literals above, so they stay valid for the life of the program.
template <typename Set>
std::map<std::string_view, Set> buildTables(const std::map<std::string_view, std::string_view> &src,
                                            Set (*build)(std::string_view)) {
  std::map<std::string_view, Set> tables;
  for (const auto &[code, text] : src) tables.emplace(code, build(text));
  return tables;
}

// Splits on whitespace by stream extraction; a repeated word, like "nel" in the Italian list,
// becomes a single entry.
WordSet wordSet(std::string_view words) {
  WordSet set;
  std::istringstream in{std::string(words)};
  for (std::string word; in >> word;) set.insert(word);
  return set;
}

template <typename Set>
const Set *lookup(const std::map<std::string_view, Set> &tables, std::string_view code) {
  auto it = tables.find(code);
  return it == tables.end() ? nullptr : &it->second;
}

}  // namespace

const WordSet *stopWords(std::string_view code) {
  // The static is built once, on the first call, and C++ makes that initialisation thread-safe.
  static const auto tables = buildTables(kStopWords, &wordSet);
  return lookup(tables, code);
}

const LetterSet *accentedLetters(std::string_view code) {
  static const auto tables = buildTables(kAccented, &letterSet);
  return lookup(tables, code);
}

const LetterSet &vietnameseAccentedLetters() {
  // Lower-case letters only, so an upper-case letter is not a member.
  static const LetterSet set =
      letterSet("àáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ");
  return set;
}

const LetterSet &vietnameseOnlyLetters() {
  static const LetterSet set = [] {
    LetterSet letters = letterSet("đơưĩũ");
    // Adds every code point from U+1EA0 to U+1EF9, both ends included.
    for (char32_t c = 0x1EA0; c <= 0x1EF9; ++c) letters.insert(c);
    return letters;
  }();
  return set;
}

const LetterSet &urduLetters() {
  // Letters that arabicScriptLanguage counts toward Urdu.
  static const LetterSet set = letterSet("ٹڈڑںےۓھہ");
  return set;
}

const LetterSet &persianLetters() {
  static const LetterSet set = letterSet("پچژگکی");
  return set;
}

const LetterSet &arabicLetters() {
  // The letters counted for Arabic against the Persian set; Persian wins only with strictly more.
  static const LetterSet set = letterSet("كيةى");
  return set;
}

const LetterSet &ukrainianLetters() {
  // Counted against russianLetters by cyrillicLanguage; Ukrainian needs strictly more.
  static const LetterSet set = letterSet("іїєґ");
  return set;
}

const LetterSet &russianLetters() {
  static const LetterSet set = letterSet("ыэъё");
  return set;
}

}  // namespace zelvan::VupaLanguages
