// A client text field for engine tests: it applies every edit the way the host does (delete,
// commit, show the composing text) and passes unhandled keys on as an application would.
#pragma once

#include "vupa_internal.h"

#include <string>

namespace zelvan::test {

// Table escapes: \b backspace, \r Return (a line break \n in a field), \n, \t, \f flush, and
// any other character after a backslash stands for itself.
std::string unescape(const std::string &text, bool keys);
// Decodes UTF-8 into code points.
std::u32string code_points(const std::string &text);
std::string to_utf8(const std::u32string &text);

class TypingField {
 public:
  // Applies one edit; fails the test when it deletes more than the field holds.
  void apply(const vupa_edit &edit);
  // An unhandled key reaches the application: backspace deletes, anything else is inserted.
  void pass(uint32_t key);
  std::string text() const { return to_utf8(text_); }
  const std::string &preedit() const { return preedit_; }

 private:
  std::u32string text_;
  std::string preedit_;
};

}  // namespace zelvan::test
