// Loading the data files: tab-separated lines parsed in place from a buffer read whole, and the
// syllable tables' routing of each key into 'v' or 'f', or aside into 'l' or 'r'.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dict.h"

using namespace zelvan;

namespace zelvan {
namespace {

constexpr size_t kMaxSyllableKey = 95;
constexpr size_t kMaxPath = 1024;

struct Line {
  std::string_view key;
  std::string_view rest;
  bool has_tab = false;
};

// A data file larger than this is no word table of ours; reading it whole would only exhaust
// memory.
constexpr off_t kMaxTableBytes = off_t{256} << 20;

Line split_line(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  size_t tab = text.find('\t');
  if (tab == std::string_view::npos) return {text, {}, false};
  return {text.substr(0, tab), text.substr(tab + 1), true};
}

// An unsigned decimal number after leading blanks; stops at the first non-digit, saturates.
uint64_t read_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    n = n > (UINT64_MAX - digit) / 10 ? UINT64_MAX : n * 10 + digit;
  }
  return n;
}

// Inserts or updates a key while loading: the larger count wins, a value replaces the old one,
// the total is left alone.
bool load_entry(Table &t, std::string_view key, const std::string_view *value, uint32_t count) {
  long slot = insert_key(t, key.data(), key.size());
  if (slot < 0) return false;
  if (value && !set_value(t, slot, value->data(), value->size())) return false;
  if (count > t.slots[slot].count) t.slots[slot].count = count;
  return true;
}

bool only_az(std::string_view key) {
  for (char c : key)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// The table a syllable-table key belongs in: its own, the irregular words, the other words of
// Vietnamese text, or 0 to drop it.
int syllable_route(int letter, std::string_view key) {
  if (key.size() > kMaxSyllableKey) return 0;
  char text[kMaxSyllableKey + 1];
  std::memcpy(text, key.data(), key.size());
  text[key.size()] = '\0';
  v_syllable s;
  bool parses = v_parse(text, &s) == 1;
  if (parses && v_valid(&s)) return letter;
  if (letter == kTableSyllables) return parses ? kTableIrregular : 0;
  return only_az(key) ? kTableOtherWords : 0;
}

struct Loader {
  int letter;
  Table &table;
  int taken = 0;
  uint64_t sum = 0;

  void line(std::string_view text) {
    Line l = split_line(text);
    if (l.key.empty() || l.key.find('\0') != std::string_view::npos) return;
    if (l.key == "#total") {
      table.total = read_number(l.rest);
      return;
    }
    if (l.key[0] == '#') return;
    bool value_table = letter == kTableCorrections || letter == kTableShorthand;
    if (value_table) return value_line(l);
    uint32_t count = add_saturated(0, read_number(l.rest));
    int target = letter == kTableSyllables || letter == kTableFrequencies
                     ? syllable_route(letter, l.key)
                     : letter;
    if (target == 0) return;
    if (target != letter) {
      load_entry(*table_of(target), l.key, nullptr, target == kTableIrregular ? 0 : count);
    } else if (load_entry(table, l.key, nullptr, count)) {
      taken++;
      sum = add_saturated64(sum, count);
    }
  }

  void value_line(const Line &l) {
    if (!l.has_tab && letter == kTableCorrections) return;
    std::string_view value = l.rest.substr(0, l.rest.find('\0'));
    if (load_entry(table, l.key, &value, 1)) taken++;
  }
};

bool table_sized(FILE *f) {
  struct stat info {};
  return ::fstat(::fileno(f), &info) == 0 && info.st_size <= kMaxTableBytes;
}

}  // namespace

OpenResult open_regular(const char *path, const char *mode, FILE **f, int &error) {
  *f = nullptr;
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  error = fd < 0 ? errno : 0;
  if (fd < 0) return OpenResult::kOpenFailed;
  struct stat info {};
  OpenResult result = ::fstat(fd, &info) != 0  ? OpenResult::kFailed
                      : !S_ISREG(info.st_mode) ? OpenResult::kNotRegular
                                               : OpenResult::kOpened;
  if (result == OpenResult::kOpened) *f = ::fdopen(fd, mode);
  if (*f) return result;
  error = result == OpenResult::kNotRegular ? 0 : errno;
  ::close(fd);
  return result == OpenResult::kOpened ? OpenResult::kFailed : result;
}

// Reads a whole file into bytes, sized once from the file's length when it has one; the buffer
// keeps one byte spare so that a file that grew meanwhile is still read to its end.
bool read_all(FILE *f, std::string &bytes) {
  try {
    size_t size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
      long end = std::ftell(f);
      size = end > 0 ? static_cast<size_t>(end) : 0;
      std::rewind(f);
    }
    bytes.resize(size + 1);
    size_t got = 0, n;
    while ((n = std::fread(bytes.data() + got, 1, bytes.size() - got, f)) > 0) {
      got += n;
      if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(got);
  } catch (...) {
    return false;  // out of memory
  }
  return std::ferror(f) == 0;
}

}  // namespace zelvan

extern "C" {

int vupa_load_dict(int letter, const char *bytes, size_t length) {
  zelvan::Table *t = zelvan::table_of(letter);
  if (!t || (!bytes && length)) return 0;
  zelvan::Loader loader{letter, *t};
  std::string_view rest(bytes ? bytes : "", length);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    loader.line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  bool value_table = letter == kTableCorrections || letter == kTableShorthand;
  if (t->total == 0 && !value_table) t->total = loader.sum;
  zelvan::note_tables_changed();  // counts and totals of known keys may have changed too
  return loader.taken;
}

FILE *dict_fopen(const char *path, const char *mode) {
  if (!path || !mode || std::strlen(mode) > 8) return nullptr;
  if (mode[0] == 'r' && !std::strchr(mode, '+')) {
    FILE *f = nullptr;
    int error = 0;
    open_regular(path, mode, &f, error);
    return f;
  }
  char with_cloexec[12];
  std::strcpy(with_cloexec, mode);
  std::strcat(with_cloexec, "e");
  return std::fopen(path, with_cloexec);
}

int vupa_load_dict_file(int letter, const char *path) {
  FILE *f = dict_fopen(path, "rb");
  if (!f) return -1;
  std::string bytes;
  bool failed = !table_sized(f) || !zelvan::read_all(f, bytes);
  std::fclose(f);
  return failed ? -1 : vupa_load_dict(letter, bytes.data(), bytes.size());
}

int vupa_load_data_dir(const char *directory) {
  static const struct {
    const char *name;
    char letter;
  } kFiles[] = {{"vi.tsv", kTableSyllables},
                {"vi_freq.tsv", kTableFrequencies},
                {"en.tsv", kTableEnglish},
                {"corrections.tsv", kTableCorrections},
                {"corrections_ctx.tsv", kTableCorrections},
                {"corrections_keep.tsv", kTableKeepPairs},
                {"shorthand.tsv", kTableShorthand},
                {"vi_pairs.tsv", kTablePairs},
                {"en_pairs.tsv", kTableEnglishPairs}};
  if (!directory) return -1;
  int total = 0;
  bool any = false;
  for (const auto &file : kFiles) {
    std::string path = std::string(directory) + "/" + file.name;
    if (path.size() >= zelvan::kMaxPath) continue;
    int taken = vupa_load_dict_file(file.letter, path.c_str());
    if (taken < 0) continue;
    any = true;
    total += taken;
  }
  return any ? total : -1;
}

}  // extern "C"
