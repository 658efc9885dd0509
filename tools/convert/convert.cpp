/*
 * Types or fixes text through a vupa engine and rebuilds the committed text from each edit's
 * backspace count and commit string. parse_args fills Options, and find_invalid_utf8 finds the
 * first bad byte so input can be refused before typing. convert then chooses fixing, typing the
 * whole text, or typing line by line with a fresh engine per line. The Converter owns the engine
 * and the reused edit_ buffer; new_engine frees and replaces the engine and reapplies the stored
 * method and option bits each time.
 */
#include "convert.h"

#include <algorithm>
#include <cstring>

#include "platform/utf.h"

namespace zelvan::convert {

namespace {

// Removes one whole UTF-8 character: continuation bytes (10xxxxxx) are popped first, then the lead
// byte. For "aé" (61 C3 A9) the loop pops A9 and stops at C3, and the final pop leaves "a". An
// empty string is left as it is.
void drop_last_char(std::string &out) {
  while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
  if (!out.empty()) out.pop_back();
}

}  // namespace

const char *const kUsage =
    "usage: zelvan-convert [--vni] [--old-tone] [--options BITS] [--lines] [--fix]\n"
    "                      [--data DIR | --no-data] [FILE...]\n"
    "Types the UTF-8 text of each FILE (or of standard input) into the Zelvan typing engine, as\n"
    "Telex keys unless --vni is given, and prints the text the engine commits. A backspace\n"
    "character deletes, U+21E5 accepts the engine's suggestion.\n"
    "  --vni           type the keys as VNI\n"
    "  --old-tone      place tones in the old style (hòa, thúy)\n"
    "  --options BITS  the engine's option bits as a decimal number (default 211)\n"
    "  --lines         type each line into a fresh engine and print one line per input line\n"
    "  --fix           fix each line as finished text (tone style, hook/tilde, corrections)\n"
    "                  instead of typing it\n"
    "  --data DIR      load the word tables of DIR (vi.tsv, en.tsv, ...) instead of the\n"
    "                  installed ones, which are found as the input method finds them\n"
    "  --no-data       type with the bare engine, without word tables\n";

std::optional<std::string> parse_args(const std::vector<std::string> &args, Options &out,
                                      bool &help) {
  // Parsing goes on after --help, so a bad option anywhere still returns an error, and main
  // reports that error before it looks at help.
  help = false;
  // The old-tone bit is ORed in only after the loop, so a later --options, which replaces bits
  // outright, cannot drop it: "--old-tone --options 0" ends with just VUPA_OPT_OLDTONE.
  bool old_tone = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--vni") {
      out.method = VUPA_VNI;
    } else if (a == "--old-tone") {
      old_tone = true;
    } else if (a == "--lines") {
      out.lines = true;
    } else if (a == "--fix") {
      out.fix = true;
    } else if (a == "--data") {
      // The pre-increment takes the next argument as the folder. An empty folder is refused
      // because an empty data_dir means the installed tables.
      if (++i == args.size() || args[i].empty()) return "--data needs a folder";
      out.data_dir = args[i];
    } else if (a == "--no-data") {
      out.no_data = true;
    } else if (a == "--options") {
      if (++i == args.size()) return "--options needs a value";
      const std::string &v = args[i];
      // Ten digits at most, and digits only, so stoull cannot throw. The value must also fit 32
      // bits: "4294967295" is accepted, "4294967296" is refused.
      if (v.empty() || v.size() > 10 || v.find_first_not_of("0123456789") != std::string::npos ||
          std::stoull(v) > 0xFFFFFFFFull)
        return "--options needs a decimal number, not '" + v + "'";
      out.bits = static_cast<uint32_t>(std::stoull(v));
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option '" + a + "'";
    } else {
      out.inputs.push_back(a);
    }
  }
  if (old_tone) out.bits |= VUPA_OPT_OLDTONE;
  // Checked after every argument is read, so the order of the two flags does not matter.
  if (out.no_data && !out.data_dir.empty()) return "--data and --no-data exclude each other";
  return std::nullopt;
}

std::optional<Utf8Error> find_invalid_utf8(std::string_view text) {
  std::optional<size_t> bad = firstInvalidUtf8(text);
  if (!bad) return std::nullopt;
  std::string_view before = text.substr(0, *bad);
  size_t line_start = before.rfind('\n') + 1;  // npos + 1 is 0: the first line
  return Utf8Error{static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1,
                   *bad - line_start, *bad};
}

Converter::Converter(const Options &options)
    : engine_(nullptr),
      method_(options.method),
      bits_(options.bits),
      lines_(options.lines),
      fix_(options.fix) {
  // engine_ starts null, and new_engine builds the first engine with the stored method and bits.
  new_engine();
}

Converter::~Converter() {
  vupa_free(engine_);
}

void Converter::new_engine() {
  vupa_free(engine_);
  engine_ = vupa_new();
  vupa_set_method(engine_, method_);
  vupa_set_options(engine_, bits_);
}

std::string Converter::convert(std::string_view text) {
  std::string out;
  // A capacity hint only, a quarter above the input size; out still grows if the engine commits
  // more.
  out.reserve(text.size() + text.size() / 4);
  // Resetting keeps a word left unfinished by an earlier call, such as the previous input file,
  // from running into this text.
  vupa_reset(engine_);
  if (fix_) {
    fix_text(text, out);
    return out;
  }
  if (!lines_) {
    type_text(text, out);
    return out;
  }
  // Every line gets a newline appended, including a last line that had none. An empty text gives
  // empty output, and "a\n" gives one line, not two.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The learned tables are emptied before the new engine is made, so neither the old engine nor
    // the tables carry anything from the previous line.
    vupa_user_clear();  // nothing an earlier line taught the engine
    new_engine();
    type_text(line, out);
    out += '\n';
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return out;
}

void Converter::type_text(std::string_view text, std::string &out) {
  // The copy gives c_str() NUL-terminated bytes for utf8_get to walk. The loop stops at end, not
  // at a terminator, so embedded NULs are still reached.
  std::string buffer(text);
  for (const char *p = buffer.c_str(), *end = p + buffer.size(); p < end;) {
    if (*p == '\0') {  // a NUL reaches the application as it is
      ++p;
      // The NUL goes to the engine as key 0 and its edit is applied first, so the NUL lands after
      // whatever that key made the engine commit.
      vupa_key(engine_, 0, &edit_);
      apply(edit_, out);
      out += '\0';
      continue;
    }
    // utf8_get decodes one code point and moves p past it.
    vupa_type_char(engine_, utf8_get(&p), &edit_);
    apply(edit_, out);
  }
  // Flushing commits the word still in progress at the end of the text.
  vupa_flush(engine_, &edit_);
  apply(edit_, out);
}

// Each line on its own (a NUL also ends a piece), its line break kept; the buffer grows until
// the fixed piece fits with room to spare, so it was not cut.
void Converter::fix_text(std::string_view text, std::string &out) {
  while (!text.empty()) {
    // The length of 2 is given explicitly, since a plain "\n\0" literal would end at its NUL and
    // search for the newline only.
    size_t end = text.find_first_of(std::string_view("\n\0", 2));
    std::string piece(text.substr(0, end)), fixed(piece.size() + 64, '\0');
    size_t length = 0;
    for (;;) {
      // The fix is retried in a doubled buffer until its result is more than 8 bytes shorter than
      // the buffer. A 10-byte piece starts with 74 bytes; a result of 66 bytes or more sends it to
      // 148 and another run.
      vupa_fix_text(engine_, piece.c_str(), fixed.data(), fixed.size());
      length = std::strlen(fixed.c_str());
      if (length + 8 < fixed.size()) break;
      fixed.assign(fixed.size() * 2, '\0');
    }
    out.append(fixed, 0, length);
    if (end == std::string_view::npos) break;
    // Appends the separator that was actually found, newline or NUL, so the output keeps it.
    out += text[end];
    text.remove_prefix(end + 1);
  }
}

void Converter::apply(const vupa_edit &edit, std::string &out) {
  // Each backspace removes one whole character; backspaces beyond the length of out stop once it
  // is empty.
  for (int i = 0; i < edit.backspace; ++i) drop_last_char(out);
  out += edit.commit;
}

}  // namespace zelvan::convert
