/*
 * Provides the test helpers: unescaping of table escapes, conversion between UTF-8 and code
 * points, and TypingField. TypingField keeps its text as code points, so an edit's backspace count
 * removes whole characters, and the preedit is replaced by every edit.
 */
#include "typing_field.h"

#include <gtest/gtest.h>

namespace zelvan::test {

// With keys true, \r stays a Return key. With keys false it becomes \n, the line break a field
// holds. A trailing backslash is kept as itself.
std::string unescape(const std::string &text, bool keys) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'b'   ? '\b'
           : c == 'r' ? (keys ? '\r' : '\n')
           : c == 'n' ? '\n'
           : c == 't' ? '\t'
           : c == 'f' ? '\f'
                      : c;
  }
  return out;
}

std::u32string code_points(const std::string &text) {
  std::u32string out;
  for (const char *p = text.c_str(); *p;) out += static_cast<char32_t>(utf8_get(&p));
  return out;
}

std::string to_utf8(const std::u32string &text) {
  std::string out;
  for (char32_t c : text) {
    char buf[8] = {};
    utf8_put(c, buf, sizeof buf);
    out += buf;
  }
  return out;
}

void TypingField::apply(const vupa_edit &edit) {
  ASSERT_GE(edit.backspace, 0);
  ASSERT_LE(static_cast<size_t>(edit.backspace), text_.size()) << "deletes past the field";
  text_.resize(text_.size() - static_cast<size_t>(edit.backspace));
  text_ += code_points(edit.commit);
  // The preedit is replaced, not appended, so an empty edit preedit clears the composing text.
  preedit_ = edit.preedit;
}

void TypingField::pass(uint32_t key) {
  if (key == 8) {
    if (!text_.empty()) text_.pop_back();
  } else {
    // A Return key is stored as \n, matching how unescape writes the expected field text.
    text_ += static_cast<char32_t>(key == '\r' ? '\n' : key);
  }
}

}  // namespace zelvan::test
