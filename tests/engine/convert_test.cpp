// zelvan-convert: the conversion library, and the real program run with a table of command
// lines, inputs, exit statuses and messages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "convert.h"
#include "test_names.h"
#include "vupa_internal.h"

namespace zelvan::convert {
namespace {

// Each call builds its own Converter from the options, so nothing typed for one expectation
// carries into the next.
std::string convert_text(const std::string &text, Options options) {
  Converter c(options);
  return c.convert(text);
}

TEST(Converter, AppliesBackspacesAndPassesControlKeys) {
  Options o;
  // With bits at 0 every option bit is off. A backspace takes back the last key, so "aa\bn" ends
  // as "an" and "va\b\bbaj" as "bạ"; tab and newline pass through unchanged.
  o.bits = 0;
  EXPECT_EQ(convert_text("aa\bn va\b\bbaj\tx\n", o), "an bạ\tx\n");
  EXPECT_EQ(convert_text("\b\bab", o), "ab") << "nothing to delete at the start";
  o.bits = VUPA_OPT_PUNCT;
  EXPECT_EQ(convert_text("chaof . vaang", o), "chào. Vâng");
}

TEST(Converter, TypesAsTheEngineConvertsWholeTexts) {
  Options o;
  // Each text gets a new engine for vupa_convert, so the reference and the Converter both start
  // empty. The texts cover backspaces that reach back over a space and a DEL byte.
  for (const char *text : {"vieetj nam\tddi\n", "aa\bn xy \b\b\bz", "Hoaf. bif\x7f ok"}) {
    vupa_engine *e = vupa_new();
    char expected[256];
    vupa_convert(e, text, expected, sizeof expected);
    vupa_free(e);
    EXPECT_EQ(convert_text(text, o), expected) << text;
  }
}

TEST(Converter, FixModeKeepsLineBreaksAndNuls) {
  Options o;
  o.fix = true;
  using namespace std::string_literals;
  // The s suffix makes both literals std::string, so the embedded NUL stays part of the input and
  // the expectation; a plain char pointer would end the text at it.
  EXPECT_EQ(convert_text("hòa\0THUỶ\n\nhòa"s, o), "hoà\0THUỶ\n\nhoà"s);
  std::string longer(5000, 'a');
  EXPECT_EQ(convert_text(longer + " hòa", o), longer + " hoà") << "the buffer grows to fit";
}

TEST(Converter, LinesAreTypedIntoFreshFields) {
  Options o;
  o.bits = VUPA_OPT_PUNCT;
  EXPECT_EQ(convert_text("ddi. vieetj\nvieetj", o), "đi. Việt\nviệt");
  // With lines on, each line is typed into a fresh field and ends with a newline, even when the
  // input has none. The next check shows that blank lines and an existing final newline are kept
  // once.
  o.lines = true;
  EXPECT_EQ(convert_text("ddi. vieetj\nvieetj", o), "đi. Việt\nviệt\n");
  EXPECT_EQ(convert_text("a\n\nb\n", o), "a\n\nb\n");
}

TEST(Converter, FindsTheFirstInvalidSequence) {
  // Line counts from 1. Column is the 0-based byte offset, within its line, of the first byte of
  // the bad sequence. The rows cover a stray byte, a lead byte before a non-continuation byte, an
  // overlong form, a surrogate, a code point past U+10FFFF and a sequence cut off at the end.
  struct {
    const char *text;
    size_t line, column;
  } cases[] = {{"a\xFF", 1, 1},         {"ab\ncd\xC3(", 2, 2},      {"\xC0\xAF", 1, 0},
               {"x\xED\xA0\x80", 1, 1}, {"\xF4\x90\x80\x80", 1, 0}, {"việt\n\xE1\xBA", 2, 0}};
  for (const auto &c : cases) {
    auto bad = find_invalid_utf8(c.text);
    ASSERT_TRUE(bad) << c.text;
    EXPECT_EQ(bad->line, c.line) << c.text;
    EXPECT_EQ(bad->column, c.column) << c.text;
  }
  EXPECT_FALSE(find_invalid_utf8("việt nam 😀\n"));
}

struct CliCase {
  const char *name;
  const char *args;  // @DIR@ stands for a folder holding the input files below
  const char *stdin_text;
  int status;
  const char *stdout_text;
  // Checked as a substring; the empty string matches any output, so successful rows rely on the
  // check that the error output is empty.
  const char *stderr_part;
};

const CliCase kCliCases[] = {
    {"telex_stdin", "", "vieetj nam\n", 0, "việt nam\n", ""},
    {"vni", "--vni", "vie65t nam", 0, "việt nam", ""},
    {"old_tone", "--options 0 --old-tone", "hoaf", 0, "hòa", ""},
    {"new_tone", "--options 0", "hoaf", 0, "hoà", ""},
    {"lines", "--lines --options 64", "ddi. vieetj\nvieetj", 0, "đi. Việt\nviệt\n", ""},
    {"files_in_order", "--no-data @DIR@/good.txt - @DIR@/good.txt", "aa ", 0, "tiếng â tiếng ", ""},
    {"help", "--help", "", 0, "usage: zelvan-convert", ""},
    {"invalid_utf8_file", "@DIR@/bad.txt", "", 1, "",
     "bad.txt: invalid UTF-8 at line 2, byte 3 of the line (offset 6)"},
    {"invalid_utf8_stdin", "", "\xC0\xAF", 1, "", "standard input: invalid UTF-8 at line 1"},
    {"surrogate_stdin", "", "a\xED\xA0\x80", 1, "", "invalid UTF-8 at line 1, byte 2"},
    {"missing_file", "@DIR@/missing.txt", "", 1, "", "missing.txt: cannot open"},
    {"directory", "@DIR@", "", 1, "", "cannot read"},
    {"options_not_a_number", "--options 2x", "", 2, "", "--options needs a decimal number"},
    {"options_missing", "--options", "", 2, "", "--options needs a value"},
    {"unknown_option", "--bogus", "", 2, "", "unknown option '--bogus'"},
    {"backspaces", "--options 0", "aa\bn ab \b\bc", 0, "an ac", ""},
    {"fix", "--fix", "Tôi đi hòa bình.\nhòa\n", 0, "Tôi đi hoà bình.\nhoà\n", ""},
    {"fix_old_tone", "--fix --old-tone", "hoà", 0, "hòa", ""},
    {"fix_with_tables", "--fix --data @DIR@/data", "ko, Ko", 0, "không, Không", ""},
    {"accept_suggestion", "--data @DIR@/data", "as \u21E5as ", 0, "as as ", ""},
    {"data_missing", "--data @DIR@/nothing", "", 1, "", "no word tables could be read"},
    {"installed_tables_by_default", "--options 243", "ko ", 0, "không ", ""},
    {"no_data_bare_engine", "--no-data --options 243", "ko ", 0, "ko ", ""},
    {"lines_typed_by_fresh_engines", "--lines", "VIEETJ\nCOS\n", 0, "VIỆT\nCOS\n", ""},
    {"data_and_no_data", "--no-data --data @DIR@/data", "", 2, "", "exclude each other"},
    {"data_without_folder", "--data", "", 2, "", "--data needs a folder"},
};

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string replace_dir(std::string args, const std::string &dir) {
  // 5 is the length of the marker; each pass searches again from the start.
  for (size_t at; (at = args.find("@DIR@")) != std::string::npos;) args.replace(at, 5, dir);
  return args;
}

class Cli : public testing::TestWithParam<CliCase> {};

TEST_P(Cli, ExitStatusOutputAndMessage) {
  const CliCase &c = GetParam();
  // Each row gets its own folder named after it, so no row reads the files another row left
  // behind.
  std::string dir = testing::TempDir() + "zelvan_convert_" + c.name;
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  write_file(dir + "/good.txt", "tieengs ");
  write_file(dir + "/bad.txt", "xin\nch\xC3(ao\n");
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "/data'").c_str()), 0);
  write_file(dir + "/data/vi.tsv", "á\n");
  write_file(dir + "/data/vi_freq.tsv", "#total\t1000000\ná\t10000\n");
  write_file(dir + "/data/en.tsv", "#total\t1000000\nas\t5000\n");
  write_file(dir + "/data/corrections.tsv", "ko\tkhông\n");
  write_file(dir + "/stdin", c.stdin_text);
  // Every path is single-quoted so the shell keeps it as one word, while args stay unquoted so the
  // shell splits them into separate arguments.
  std::string cmd = std::string("'") + ZELVAN_CONVERT_PROGRAM + "' " + replace_dir(c.args, dir) +
                    " <'" + dir + "/stdin' >'" + dir + "/out' 2>'" + dir + "/err'";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, and WEXITSTATUS has a meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.status);
  std::string out = read_file(dir + "/out"), err = read_file(dir + "/err");
  // For the help row only the start of the usage text is fixed by the table, so it is checked as a
  // prefix.
  if (std::string(c.name) == "help") {
    EXPECT_EQ(out.rfind(c.stdout_text, 0), 0u) << out;
  } else {
    EXPECT_EQ(out, c.stdout_text);
  }
  EXPECT_NE(err.find(c.stderr_part), std::string::npos) << err;
  if (c.status == 0) {
    EXPECT_EQ(err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Convert, Cli, testing::ValuesIn(kCliCases),
                         [](const auto &info) { return zelvan::test::row_name(info.param.name); });

}  // namespace
}  // namespace zelvan::convert
