#include "voice/polish.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>

#include <zelvan/vupa.h>

namespace zelvan {
namespace {

constexpr std::size_t kFixBuffer = 32768;

// Lower case, then the first character in upper case (Vietnamese rules: Đ, not D).
std::string capitalised(const std::string &text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  unicode.toLower(icu::Locale("vi"));
  UChar32 first = unicode.char32At(0);
  icu::UnicodeString head(u_toupper(first));
  unicode.replace(0, U16_LENGTH(first), head);
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

vupa_engine *fixingEngine() {
  static vupa_engine *engine = vupa_new();  // kept for the life of the process
  return engine;
}

}  // namespace

std::string polishVoiceText(const std::string &text) {
  if (text.empty()) return "";
  std::string t = capitalised(text);
  vupa_engine *engine = fixingEngine();
  if (engine == nullptr || t.size() >= kFixBuffer) return t;
  std::array<char, kFixBuffer> out{};
  if (vupa_fix_text(engine, t.c_str(), out.data(), out.size()) < 0) return t;
  std::string fixed(out.data());
  // The engine copies bytes; anything that is not UTF-8 is replaced as the client expects.
  icu::UnicodeString checked = icu::UnicodeString::fromUTF8(fixed);
  std::string valid;
  checked.toUTF8String(valid);
  return valid;
}

}  // namespace zelvan
