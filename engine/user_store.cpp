// The learned data file: the learned choices ('o') and the personal usage counts ('p') as
// tab-separated lines under a version header. Saving writes a temporary file and renames it
// over the old one only once every byte is on disk, so an interrupted save never leaves a
// half-written file under the final name. A save may merge into the file already there, so that
// neither another process's save nor a load that stopped short loses an entry; saves of all
// processes take turns on a lock of the file's folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict.h"

using namespace zelvan;

namespace {

constexpr std::string_view kHeader = "# zelvan learned data v1";
constexpr std::string_view kHeaderPrefix = "# zelvan learned data v";
constexpr size_t kMaxPath = 1100;  // of the temporary file's name, terminator included
constexpr size_t kMaxLine = 511;   // longer lines are not ours: skipped whole when loading

struct CloseFile {
  void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, CloseFile>;

int fail(vupa_user_report &report, int status, int error) {
  report = {status, error, report.entries};
  return -1;
}

// One line of the file, read from it or about to be written.
struct Entry {
  char table;
  std::string_view key;
  char value;  // of a choice
  uint32_t count;
};

// Reads a file line by line. Each line is cut at its first CR; one longer than kMaxLine is
// marked too long, so that it is skipped whole rather than read in pieces.
class LineReader {
 public:
  explicit LineReader(FILE *file) : file_(file) { line_.reserve(kMaxLine); }
  // false at the end of the file (or at a read error: see failed)
  bool next() {
    line_.clear();
    too_long_ = false;
    bool any = false, cut = false;
    int c;
    while ((c = getc_unlocked(file_)) != EOF && c != '\n') {
      any = true;
      cut = cut || c == '\r';
      if (cut) continue;
      if (line_.size() < kMaxLine) {
        line_.push_back(static_cast<char>(c));
      } else {
        too_long_ = true;
      }
    }
    return c != EOF || any;
  }
  std::string_view line() const { return too_long_ ? std::string_view() : line_; }
  bool failed() const { return std::ferror(file_) != 0; }

 private:
  FILE *file_;
  std::string line_;
  bool too_long_ = false;
};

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

// What the first line says about the file: ours, a later version's, or not a learned-data file.
int header_status(std::string_view first) {
  if (first == kHeader) return VUPA_USER_OK;
  uint32_t version = 0;
  bool numbered = first.starts_with(kHeaderPrefix) &&
                  parse_count(first.substr(kHeaderPrefix.size()), version) &&
                  first.find('\t') == std::string_view::npos;
  return numbered && version > 1 ? VUPA_USER_NEWER : VUPA_USER_UNPARSABLE;
}

// An entry line; false for comments and lines that are malformed or of an unknown type.
bool parse_line(std::string_view line, Entry &e) {
  if (line.empty() || line[0] == '#' || line.find('\0') != std::string_view::npos) return false;
  size_t t1 = line.find('\t'), t2 = t1 == line.npos ? t1 : line.find('\t', t1 + 1);
  if (t2 == line.npos || t1 != 1 || t2 == 2) return false;
  e = {line[0], line.substr(2, t2 - 2), 0, 0};
  std::string_view rest = line.substr(t2 + 1);
  if (e.table == kTablePersonal) return parse_count(rest, e.count);
  if (e.table != kTableLearned) return false;
  size_t t3 = rest.find('\t');
  if (t3 == rest.npos || !parse_count(rest.substr(t3 + 1), e.count)) return false;
  std::string_view v = rest.substr(0, t3);
  e.value = v == "v" ? kChoiceVietnamese : v == "n" ? kChoiceNoShorthand : kChoiceAsTyped;
  return true;
}

// Keys holding a line break or a tab, or too long for the loader, would not read back as the
// same entry: they are left out.
bool writable(const char *key) {
  return std::strlen(key) + 16 <= kMaxLine && !std::strpbrk(key, "\t\r\n");
}

// Opens a regular file for reading without blocking on a pipe or a device; none, with the
// report filled in, otherwise. limit: larger files are refused.
File open_source(const char *path, bool limit, vupa_user_report &report) {
  FILE *f = nullptr;
  int e = 0;
  OpenResult opened = open_regular(path, "rb", &f, e);
  if (opened == OpenResult::kOpenFailed) {
    bool refused = e == EACCES || e == EPERM || e == ELOOP || e == EIO || e == ENXIO ||
                   e == ENODEV || e == EOVERFLOW;
    fail(report,
         e == ENOENT   ? VUPA_USER_ABSENT
         : refused     ? VUPA_USER_UNREADABLE
         : e == ENOMEM ? VUPA_USER_NO_MEMORY
                       : VUPA_USER_FAILED,
         e);
    return nullptr;
  }
  if (!f) {
    fail(report, opened == OpenResult::kNotRegular ? VUPA_USER_NOT_REGULAR : VUPA_USER_FAILED, e);
    return nullptr;
  }
  File file(f);
  struct stat info {};
  if (limit && ::fstat(::fileno(f), &info) == 0 && info.st_size > VUPA_USER_MAX_BYTES) {
    fail(report, VUPA_USER_TOO_LARGE, 0);
    return nullptr;
  }
  return file;
}

int load(FILE *f, vupa_user_report &report) {
  LineReader reader(f);
  std::string key;
  Entry e{};
  for (bool first = true; reader.next(); first = false) {
    if (first) report.status = header_status(reader.line());
    if (!parse_line(reader.line(), e)) continue;
    key.assign(e.key);
    const char value[2] = {e.value, 0};
    if (!dict_add(e.table, key.c_str(), e.table == kTableLearned ? value : nullptr, e.count)) {
      fail(report, VUPA_USER_NO_MEMORY, ENOMEM);
      return report.entries;
    }
    report.entries++;
  }
  if (reader.failed()) return fail(report, VUPA_USER_UNREADABLE, errno ? errno : EIO);
  return report.entries;
}

int load_file(const char *path, vupa_user_report &report) {
  report = {VUPA_USER_OK, 0, 0};
  if (!path) return fail(report, VUPA_USER_FAILED, EINVAL);
  File f = open_source(path, true, report);
  if (!f) return -1;
  try {
    return load(f.get(), report);
  } catch (...) {
    fail(report, VUPA_USER_NO_MEMORY, ENOMEM);
    return report.entries;
  }
}

}  // namespace

// The learned entries as they were when taken.
struct vupa_user_snapshot {
  struct Item {
    size_t at;  // of the key in keys
    uint32_t length, count;
    char table, value;
  };
  using Order = std::pair<char, std::string_view>;  // table, then key
  std::string keys;
  std::vector<Item> items;
  bool ordered = false;

  Entry entry(const Item &i) const {
    return {i.table, {keys.data() + i.at, i.length}, i.value, i.count};
  }
  Order order(const Item &i) const { return {i.table, entry(i).key}; }
  // Orders the items for find: left to the thread that saves, as taking must be quick.
  void sort() {
    if (ordered) return;
    std::sort(items.begin(), items.end(),
              [this](const Item &a, const Item &b) { return order(a) < order(b); });
    ordered = true;
  }
  // The index of the item of that table and key, or -1. Needs sort.
  long find(char table, std::string_view key) const {
    const Order wanted(table, key);
    auto it = std::lower_bound(items.begin(), items.end(), wanted,
                               [this](const Item &i, const Order &k) { return order(i) < k; });
    return it != items.end() && order(*it) == wanted ? it - items.begin() : -1;
  }
};

namespace {

struct Taking {
  vupa_user_snapshot &snapshot;
  char table;
};

int take_entry(const char *key, const char *value, uint32_t count, void *context) {
  auto &t = *static_cast<Taking *>(context);
  if (!writable(key)) return 0;
  bool known = value && (value[0] == kChoiceVietnamese || value[0] == kChoiceNoShorthand);
  char letter = known && !value[1] ? value[0] : static_cast<char>(kChoiceAsTyped);
  auto length = static_cast<uint32_t>(std::strlen(key));
  t.snapshot.items.push_back({t.snapshot.keys.size(), length, count, t.table, letter});
  t.snapshot.keys.append(key, length);
  return 0;
}

// Writes entries as lines, remembering the first failure.
struct Writer {
  FILE *file;
  int written = 0;
  int error = 0;

  void line(const Entry &e) {
    if (error) return;
    int length = static_cast<int>(e.key.size());
    int n = e.table == kTableLearned
                ? std::fprintf(file, "o\t%.*s\t%c\t%u\n", length, e.key.data(), e.value, e.count)
                : std::fprintf(file, "p\t%.*s\t%u\n", length, e.key.data(), e.count);
    if (n < 0) error = errno ? errno : EIO;
    written += n >= 0;
  }
};

// The folder of the file, locked against the saves of other processes until destroyed.
class FolderLock {
 public:
  explicit FolderLock(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == path.npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock &) = delete;
  FolderLock &operator=(const FolderLock &) = delete;
  // Makes a rename inside the folder durable; a folder that cannot be synced is not an error.
  void sync() const {
    if (fd_ >= 0) ::fsync(fd_);
  }

 private:
  int fd_ = -1;
};

// Opens the file to merge into: none when there is none; false, with the report filled in, for
// one that must not be replaced.
bool open_old(const char *path, File &old, vupa_user_report &report) {
  old = open_source(path, false, report);
  if (!old) return report.status == VUPA_USER_ABSENT;
  LineReader reader(old.get());
  int status = reader.next() ? header_status(reader.line()) : VUPA_USER_OK;
  if (reader.failed()) status = VUPA_USER_UNREADABLE;
  if (status == VUPA_USER_OK) return true;
  fail(report, status, status == VUPA_USER_UNREADABLE ? EIO : 0);
  return false;
}

// Writes the entries of one table: those of the old file, each merged with the snapshot's entry
// of the same key (the larger count wins, the snapshot's on a tie), then the snapshot's entries
// the file lacks.
void write_table(char table, const vupa_user_snapshot &s, FILE *old, std::vector<bool> &seen,
                 Writer &w) {
  if (old) {
    std::rewind(old);
    LineReader reader(old);
    Entry e{};
    while (reader.next()) {
      if (!parse_line(reader.line(), e) || e.table != table) continue;
      long i = s.find(table, e.key);
      if (i >= 0 && seen[i]) continue;
      if (i >= 0) seen[i] = true;
      bool mine = i >= 0 && s.items[i].count >= e.count;
      w.line(mine ? s.entry(s.items[i]) : e);
    }
    if (reader.failed() && !w.error) w.error = EIO;
  }
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].table == table && !seen[i]) w.line(s.entry(s.items[i]));
  }
}

// Creates the temporary file for the owner alone (also when an old one was left behind).
FILE *create_private(const char *path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  FILE *f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

// Writes every entry, then forces the bytes to disk; the errno of the first failure, or 0.
int write_entries(FILE *f, const vupa_user_snapshot &s, FILE *old, int &written) {
  Writer w{f};
  if (std::fprintf(f, "%.*s\n", static_cast<int>(kHeader.size()), kHeader.data()) < 0) {
    w.error = errno;
  }
  std::vector<bool> seen(s.items.size());
  write_table(kTableLearned, s, old, seen, w);
  write_table(kTablePersonal, s, old, seen, w);
  written = w.written;
  if (!w.error && (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)) w.error = errno;
  if (std::fclose(f) != 0 && !w.error) w.error = errno;
  return w.error;
}

int save(vupa_user_snapshot &s, const char *path, bool merge, vupa_user_report &report) {
  s.sort();
  std::string temp = std::string(path) + ".tmp";
  FolderLock lock(path);
  File old;
  if (merge && !open_old(path, old, report)) return -1;
  report = {VUPA_USER_OK, 0, 0};
  FILE *f = create_private(temp.c_str());
  if (!f) return fail(report, VUPA_USER_FAILED, errno);
  int error = write_entries(f, s, old.get(), report.entries);
  if (!error && std::rename(temp.c_str(), path) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return fail(report, VUPA_USER_FAILED, error);
  }
  lock.sync();
  return report.entries;
}

}  // namespace

// Nothing may throw across the C interface: exhausted memory makes the call fail.
extern "C" vupa_user_snapshot *vupa_user_snapshot_take(void) {
  try {
    auto s = std::make_unique<vupa_user_snapshot>();
    s->items.reserve(dict_size(kTableLearned) + dict_size(kTablePersonal));
    Taking learned{*s, kTableLearned}, personal{*s, kTablePersonal};
    dict_each(kTableLearned, take_entry, &learned);
    dict_each(kTablePersonal, take_entry, &personal);
    return s.release();
  } catch (...) {
    return nullptr;
  }
}

extern "C" void vupa_user_snapshot_free(vupa_user_snapshot *snapshot) {
  delete snapshot;
}

extern "C" int vupa_user_snapshot_save(vupa_user_snapshot *snapshot, const char *path, int merge,
                                       vupa_user_report *report) {
  vupa_user_report local{VUPA_USER_OK, 0, 0};
  vupa_user_report &r = report ? *report : local;
  r = local;
  if (!snapshot || !path || !*path || std::strlen(path) + 5 >= kMaxPath) {
    return fail(r, VUPA_USER_FAILED, EINVAL);
  }
  try {
    return save(*snapshot, path, merge != 0, r);
  } catch (...) {
    return fail(r, VUPA_USER_NO_MEMORY, ENOMEM);
  }
}

extern "C" int vupa_user_save(const char *path) {
  vupa_user_snapshot *s = vupa_user_snapshot_take();
  if (!s) return -1;
  int written = vupa_user_snapshot_save(s, path, 0, nullptr);
  vupa_user_snapshot_free(s);
  return written;
}

extern "C" int vupa_user_load_report(const char *path, vupa_user_report *report) {
  vupa_user_report local{};
  return load_file(path, report ? *report : local);
}

// A file that could be read, even in part, gives the entries it held.
extern "C" int vupa_user_load(const char *path) {
  vupa_user_report report{};
  load_file(path, report);
  bool read = report.status == VUPA_USER_OK || report.status == VUPA_USER_UNPARSABLE ||
              report.status == VUPA_USER_NEWER || report.status == VUPA_USER_NO_MEMORY;
  return read ? report.entries : -1;
}

extern "C" void vupa_user_clear(void) {
  dict_clear(kTableLearned);
  dict_clear(kTablePersonal);
}

extern "C" int vupa_user_count(void) {
  return static_cast<int>(dict_size(kTableLearned) + dict_size(kTablePersonal));
}
