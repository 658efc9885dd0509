// zelvan-convert: prints the text the typing engine commits for Telex or VNI keys.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "convert.h"
#include "platform/resources.h"

namespace {

// Reads a whole file (or standard input for "-"); an error message when it cannot be read.
std::optional<std::string> read_all(const std::string &name, std::string &text) {
  // Standard input is read like a file but never closed (see below), since the program does not
  // own it.
  bool is_stdin = name == "-";
  std::FILE *f = is_stdin ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) return std::string("cannot open: ") + std::strerror(errno);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // Error state and errno are captured before fclose, which could change errno.
  int failed = std::ferror(f), err = errno;
  if (!is_stdin) std::fclose(f);
  if (failed) return std::string("cannot read: ") + std::strerror(err);
  return std::nullopt;
}

int fail(const std::string &message, int status) {
  std::cerr << "zelvan-convert: " << message << "\n";
  return status;
}

int convert_input(zelvan::convert::Converter &converter, const std::string &name) {
  // display names "-" as standard input in every message.
  std::string display = name == "-" ? "standard input" : name, text;
  if (auto error = read_all(name, text)) return fail(display + ": " + *error, 1);
  if (auto bad = zelvan::convert::find_invalid_utf8(text)) {
    // The column is shown counted from 1 while Utf8Error counts from 0; the offset stays counted
    // from 0.
    return fail(display + ": invalid UTF-8 at line " + std::to_string(bad->line) + ", byte " +
                    std::to_string(bad->column + 1) + " of the line (offset " +
                    std::to_string(bad->offset) + ")",
                1);
  }
  std::string out = converter.convert(text);
  // Written as raw bytes with write, so NULs kept by the converter reach the output.
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
  // A write or flush failure leaves the stream bad, which turns into exit status 1.
  return std::cout ? 0 : fail("cannot write the output", 1);
}

// Loads the word tables of --data, or else those the input method loads; none with --no-data.
int load_word_tables(const zelvan::convert::Options &options) {
  if (options.no_data) return 0;
  std::string folder = options.data_dir;
  if (folder.empty()) {
    auto resources = zelvan::resourceFolder();
    if (!resources)
      return fail("no installed word tables found; give --data DIR, or --no-data to type without",
                  1);
    // Installed tables are looked for in the data subfolder of the resource folder.
    folder = (*resources / "data").string();
  }
  // A negative result from vupa_load_data_dir is taken as failure.
  if (vupa_load_data_dir(folder.c_str()) < 0)
    return fail("no word tables could be read from " + folder, 1);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  zelvan::convert::Options options;
  bool help = false;
  // argv from index 1 on, so the program name is not parsed.
  if (auto error = zelvan::convert::parse_args({argv + 1, argv + argc}, options, help)) {
    // Usage errors exit with 2; read, UTF-8, table and write failures exit with 1.
    std::cerr << "zelvan-convert: " << *error << "\n" << zelvan::convert::kUsage;
    return 2;
  }
  if (help) {
    std::cout << zelvan::convert::kUsage;
    return 0;
  }
  // With no files named, standard input is read.
  if (options.inputs.empty()) options.inputs.push_back("-");
  // Word tables are loaded before the Converter and its engine are made; a nonzero status stops
  // here.
  if (int status = load_word_tables(options)) return status;
  zelvan::convert::Converter converter(options);
  for (const std::string &input : options.inputs) {
    // The first failing input ends the run, after the output of earlier inputs has been written.
    if (int status = convert_input(converter, input)) return status;
  }
  return 0;
}
