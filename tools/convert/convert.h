// zelvan-convert: types UTF-8 text into a typing engine as if the user typed it, code point by
// code point, and returns the text the engine committed.
#pragma once

#include <zelvan/vupa.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::convert {

struct Options {
  int method = VUPA_TELEX;
  uint32_t bits = VUPA_OPT_DEFAULT;
  bool lines = false;               // one fresh engine per input line
  bool fix = false;                 // fix each line as finished text instead of typing it
  std::string data_dir;             // word tables to load; empty: the installed ones
  bool no_data = false;             // load no word tables
  std::vector<std::string> inputs;  // file names; "-" or none: standard input
};

// Parses the command line (without the program name). Returns an error message on bad usage.
std::optional<std::string> parse_args(const std::vector<std::string> &args, Options &out,
                                      bool &help);
extern const char *const kUsage;

// Position of the first invalid UTF-8 sequence: line (from 1), byte offset in the line and in
// the whole text (from 0).
struct Utf8Error {
  size_t line;
  size_t column;
  size_t offset;
};
std::optional<Utf8Error> find_invalid_utf8(std::string_view text);

// Types valid UTF-8 text into one engine and returns what the engine committed, with the keys it
// left to the application (line breaks, tabs) in place: a backspace removes a key of the word in
// progress or the last committed character, U+21E5 accepts the suggestion. In lines mode every
// line is typed by a new engine, the learned tables emptied first, so that no line depends on the
// one before. In fix mode each line is fixed as finished text instead.
class Converter {
 public:
  explicit Converter(const Options &options);
  ~Converter();
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;

  std::string convert(std::string_view text);

 private:
  void type_text(std::string_view text, std::string &out);
  void fix_text(std::string_view text, std::string &out);
  void apply(const vupa_edit &edit, std::string &out);
  void new_engine();

  vupa_engine *engine_;
  int method_;
  uint32_t bits_;
  bool lines_;
  bool fix_;
  vupa_edit edit_;
};

}  // namespace zelvan::convert
