// The learned data file: the learned choices ('o') and the personal usage counts ('p') as
// tab-separated lines under a version header. Saving writes a temporary file and renames it
// over the old one only once every byte is on disk, so an interrupted save never leaves a
// half-written file under the final name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dict.h"

using namespace zelvan;

namespace {

constexpr char kHeader[] = "# zelvan learned data v1\n";
constexpr size_t kMaxPath = 1100;  // of the temporary file's name, terminator included
constexpr size_t kMaxLine = 511;   // longer lines are not ours: skipped whole when loading

struct Writer {
  FILE *file;
  int written;
  bool failed;
};

// Keys holding a line break or a tab, or too long for the loader, would not read back as the
// same entry: they are left out.
bool writable(const char *key, const char *value) {
  size_t n = std::strlen(key) + (value ? std::strlen(value) : 0) + 16;
  return n <= kMaxLine && !std::strpbrk(key, "\t\r\n");
}

int write_choice(const char *key, const char *value, uint32_t count, void *context) {
  auto &w = *static_cast<Writer *>(context);
  if (w.failed || !writable(key, nullptr)) return 0;
  bool known = value && (value[0] == kChoiceVietnamese || value[0] == kChoiceNoShorthand);
  char letter = known && !value[1] ? value[0] : static_cast<char>(kChoiceAsTyped);
  w.failed = std::fprintf(w.file, "o\t%s\t%c\t%u\n", key, letter, count) < 0;
  w.written += !w.failed;
  return 0;
}

int write_usage(const char *key, const char *, uint32_t count, void *context) {
  auto &w = *static_cast<Writer *>(context);
  if (w.failed || !writable(key, nullptr)) return 0;
  w.failed = std::fprintf(w.file, "p\t%s\t%u\n", key, count) < 0;
  w.written += !w.failed;
  return 0;
}

// Creates the temporary file for the owner alone (also when an old one was left behind).
FILE *create_private(const char *path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  FILE *f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) ::close(fd);
  return f;
}

// Writes every entry, then forces the bytes to disk; false when any step failed.
bool write_entries(FILE *f, int &written) {
  Writer w{f, 0, std::fputs(kHeader, f) < 0};
  dict_each(kTableLearned, write_choice, &w);
  dict_each(kTablePersonal, write_usage, &w);
  written = w.written;
  bool ok = !w.failed && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  return std::fclose(f) == 0 && ok;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void sync_folder(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// An unsigned decimal made only of digits up to the end or a tab (columns a later version may
// add), saturated at the largest count; false otherwise.
bool parse_count(std::string_view text, uint32_t &out) {
  text = text.substr(0, text.find('\t'));
  if (text.empty()) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    if (n > UINT32_MAX) n = UINT32_MAX;
  }
  out = static_cast<uint32_t>(n);
  return true;
}

// Takes one line (without its line break); true when an entry was added.
bool load_line(std::string_view line) {
  if (line.size() > kMaxLine || line.empty() || line[0] == '#') return false;
  if (line.find('\0') != std::string_view::npos) return false;
  size_t t1 = line.find('\t'), t2 = t1 == line.npos ? t1 : line.find('\t', t1 + 1);
  if (t2 == line.npos || t1 != 1) return false;
  std::string key(line.substr(2, t2 - 2));
  std::string_view rest = line.substr(t2 + 1);
  uint32_t count = 0;
  if (line[0] == kTablePersonal)
    return parse_count(rest, count) && dict_add(kTablePersonal, key.c_str(), nullptr, count);
  if (line[0] != kTableLearned) return false;
  size_t t3 = rest.find('\t');
  if (t3 == rest.npos || !parse_count(rest.substr(t3 + 1), count)) return false;
  std::string_view v = rest.substr(0, t3);
  const char *value = v == "v" ? "v" : v == "n" ? "n" : "e";
  return dict_add(kTableLearned, key.c_str(), value, count);
}

int save(const char *path) {
  std::string final_path(path), temp = final_path + ".tmp";
  FILE *f = create_private(temp.c_str());
  if (!f) return -1;
  int written = 0;
  if (!write_entries(f, written) || std::rename(temp.c_str(), path) != 0) {
    ::unlink(temp.c_str());
    return -1;
  }
  sync_folder(final_path);
  return written;
}

int load(FILE *f) {
  std::string bytes;
  if (!read_all(f, bytes)) return -1;
  int taken = 0;
  for (std::string_view rest(bytes); !rest.empty();) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    taken += load_line(line.substr(0, line.find('\r')));
    rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
  }
  return taken;
}

}  // namespace

// Nothing may throw across the C interface: exhausted memory makes the call fail.
extern "C" int vupa_user_save(const char *path) {
  if (!path || !*path || std::strlen(path) + 5 >= kMaxPath) return -1;
  try {
    return save(path);
  } catch (...) {
    return -1;
  }
}

extern "C" int vupa_user_load(const char *path) {
  FILE *f = path ? dict_fopen(path, "rb") : nullptr;
  if (!f) return -1;
  int taken = -1;
  try {
    taken = load(f);
  } catch (...) {
  }
  std::fclose(f);
  return taken;
}

extern "C" void vupa_user_clear(void) {
  dict_clear(kTableLearned);
  dict_clear(kTablePersonal);
}

extern "C" int vupa_user_count(void) {
  return static_cast<int>(dict_size(kTableLearned) + dict_size(kTablePersonal));
}
