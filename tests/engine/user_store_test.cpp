// The learned-data file: round trips through real files, the line rules of the loader, files
// that are truncated or corrupted, and saves that fail at every byte, which must leave the old
// file whole under its name.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include "vupa_internal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "test_names.h"

namespace zelvan::test {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path &p, const std::string &bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Every entry of both learned tables as "o key value count" / "p key count".
std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> out;
  auto add = [](const char *key, const char *value, uint32_t count, void *ctx) {
    auto &m = *static_cast<std::map<std::string, std::string> *>(ctx);
    m[key] = (value ? std::string(value) + " " : std::string()) + std::to_string(count);
    return 0;
  };
  std::map<std::string, std::string> o, p;
  dict_each(kTableLearned, add, &o);
  dict_each(kTablePersonal, add, &p);
  for (auto &[k, v] : o) out["o " + k] = v;
  for (auto &[k, v] : p) out["p " + k] = v;
  return out;
}

class UserStore : public ::testing::Test {
 protected:
  void SetUp() override {
    vupa_user_clear();
    char tmpl[] = "/tmp/zelvan-user-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    file_ = dir_ / "learned.tsv";
  }
  void TearDown() override {
    vupa_user_clear();
    fs::remove_all(dir_);
  }
  static void fill() {
    dict_add(kTableLearned, "as", "e", 1);
    dict_add(kTableLearned, "ko", "n", 3);
    dict_add(kTableLearned, "dd", "v", 2);
    dict_add(kTablePersonal, "việt", nullptr, 12);
    dict_add(kTablePersonal, "nam", nullptr, 1);
  }
  int load_text(const std::string &text) {
    write_file(file_, text);
    return vupa_user_load(file_.c_str());
  }
  fs::path dir_, file_;
};

TEST_F(UserStore, SavedEntriesLoadBackIntoEmptyTables) {
  fill();
  auto before = snapshot();
  ASSERT_EQ(vupa_user_save(file_.c_str()), 5);
  std::string bytes = read_file(file_);
  EXPECT_EQ(bytes.rfind("# zelvan learned data v1\n", 0), 0u);
  EXPECT_LT(bytes.rfind("\no\t"), bytes.find("\np\t")) << "choices come before usage counts";
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(dir_ / "learned.tsv.tmp"));
  vupa_user_clear();
  EXPECT_EQ(vupa_user_count(), 0);
  EXPECT_EQ(vupa_user_load(file_.c_str()), 5);
  EXPECT_EQ(vupa_user_count(), 5);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(vupa_user_load(file_.c_str()), 5) << "loading again sums the counts";
  EXPECT_EQ(dict_raw_count(kTableLearned, "ko"), 6u);
}

struct LineCase {
  const char *name;
  std::string text;
  int taken;
  const char *entries;  // the tables afterwards, as "kind key [value] count;" in key order
};

const LineCase kLines[] = {
    {"header_only", "# zelvan learned data v1\n", 0, ""},
    {"choice", "o\tko\tn\t3\n", 1, "o ko=n 3;"},
    {"usage_crlf", "p\tviệt\t12\r\np\tnam\t1", 2, "p nam=1;p việt=12;"},
    {"unknown_value_is_as_typed", "o\tas\tzz\t2\n", 1, "o as=e 2;"},
    {"unknown_type", "x\tfoo\t1\nO\tfoo\tv\t1\n", 0, ""},
    {"choice_without_count", "o\tas\tv\n", 0, ""},
    {"too_few_tabs", "p\tfoo\n\n\t\t\n", 0, ""},
    {"empty_key", "p\t\t3\no\t\tv\t1\n", 0, ""},
    {"count_not_a_number", "p\tfoo\t12x\np\tbar\t\np\tbaz\t-1\n", 0, ""},
    {"count_saturates", "p\tbig\t99999999999\n", 1, "p big=4294967295;"},
    {"cut_at_cr", "p\tfoo\t7\rjunk\tmore\n", 1, "p foo=7;"},
    {"type_longer_than_a_letter", "pp\tfoo\t1\n", 0, ""},
    {"nul_inside", std::string("p\tfo\0o\t1\np\tok\t2\n", 16), 1, "p ok=2;"},
    {"line_of_511_bytes", "p\t" + std::string(507, 'a') + "\t1\n", 1, nullptr},
    {"line_of_512_bytes_is_skipped_whole", "p\t" + std::string(508, 'a') + "\t1\np\tb\t1\n", 1,
     "p b=1;"},
    // Read in pieces of 511 bytes, the end of this line would be the entry bar.
    {"long_line_not_split", "p\t" + std::string(509, 'a') + "p\tbar\t2\n", 0, ""},
    {"later_columns_ignored", "p\tfoo\t3\tnew\no\tas\tv\t2\tnew\n", 2, "o as=v 2;p foo=3;"},
    {"two_choices_five_usages",
     "# zelvan learned data v1\no\ta\tv\t1\no\tb\te\t1\np\tc\t1\np\td\t1\np\te\t1\np\tf\t1\n"
     "p\tg\t1\n",
     7, nullptr},
};

// The tables as "kind key=[value ]count;" in key order.
std::string described() {
  std::string out;
  for (auto &[k, v] : snapshot()) out += k + "=" + v + ";";
  return out;
}

class UserStoreLines : public UserStore, public ::testing::WithParamInterface<LineCase> {};

TEST_P(UserStoreLines, TakesValidLinesAndSkipsTheRest) {
  const LineCase &c = GetParam();
  EXPECT_EQ(load_text(c.text), c.taken);
  EXPECT_EQ(vupa_user_count(), c.taken);
  if (c.entries) {
    EXPECT_EQ(described(), c.entries);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, UserStoreLines, ::testing::ValuesIn(kLines),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserStore, TruncatedFileLoadsEveryCompleteLine) {
  fill();
  ASSERT_EQ(vupa_user_save(file_.c_str()), 5);
  const std::string bytes = read_file(file_);
  auto full = snapshot();
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    vupa_user_clear();
    std::string prefix = bytes.substr(0, cut);
    int complete = 0;
    for (size_t at = prefix.find('\n'); at != std::string::npos; at = prefix.find('\n', at + 1))
      ++complete;
    int taken = load_text(prefix);
    EXPECT_GE(taken, complete > 0 ? complete - 1 : 0) << "cut at " << cut;  // minus the header
    for (auto &[k, v] : snapshot()) {
      ASSERT_TRUE(full.count(k)) << "bogus entry " << k << " from a cut at " << cut;
    }
  }
}

TEST_F(UserStore, CorruptedBytesNeverBreakTheOtherLines) {
  fill();
  ASSERT_EQ(vupa_user_save(file_.c_str()), 5);
  const std::string bytes = read_file(file_);
  const char kNoise[] = {'\0', '\t', '\n', '\r', '\xFF', 'o', '#', '9'};
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (char noise : kNoise) {
      vupa_user_clear();
      std::string broken = bytes;
      broken[at] = noise;
      int taken = load_text(broken);
      ASSERT_GE(taken, 0);
      // One damaged byte touches at most two lines (a new line break splits one in two).
      EXPECT_GE(taken, 3) << "byte " << at << " set to " << int(noise);
    }
  }
}

TEST_F(UserStore, UnreadableOrMissingFilesGiveMinusOne) {
  EXPECT_EQ(vupa_user_load((dir_ / "missing").c_str()), -1);
  EXPECT_EQ(vupa_user_load(dir_.c_str()), -1) << "a folder is not a learned-data file";
  EXPECT_EQ(vupa_user_load(nullptr), -1);
}

class FailingSave : public UserStore {
 protected:
  // Saves the new tables and checks that the old file is still there, whole, under its name.
  void expect_failed_save_keeps(const char *path, const std::string &old) {
    EXPECT_EQ(vupa_user_save(path), -1);
    EXPECT_EQ(read_file(path), old);
    EXPECT_FALSE(fs::exists(std::string(path) + ".tmp"));
  }
};

TEST_F(FailingSave, EveryWriteFailureLeavesTheOldFileWhole) {
  dict_add(kTablePersonal, "cũ", nullptr, 1);
  ASSERT_EQ(vupa_user_save(file_.c_str()), 1);
  const std::string old = read_file(file_);
  fill();
  for (int i = 0; i < 40; ++i)
    dict_add(kTablePersonal, ("từ" + std::to_string(i)).c_str(), nullptr, 1);
  std::string fresh_path = (dir_ / "fresh.tsv").string();
  ASSERT_GT(vupa_user_save(fresh_path.c_str()), 0);
  const auto full_size = static_cast<rlim_t>(fs::file_size(fresh_path));
  // A full disk stand-in: writes beyond the size limit fail with EFBIG instead of a signal.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  for (rlim_t limit = 0; limit < full_size; ++limit) {
    rlimit lim{limit, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    expect_failed_save_keeps(file_.c_str(), old);
    if (HasFailure()) break;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(vupa_user_save(file_.c_str()), 46) << "with room, the new file replaces the old one";
  EXPECT_EQ(read_file(file_), read_file(fresh_path));
}

TEST_F(FailingSave, UnusablePathsCreateNothing) {
  fill();
  EXPECT_EQ(vupa_user_save((dir_ / "no/such/folder/learned.tsv").c_str()), -1);
  EXPECT_FALSE(fs::exists(dir_ / "no"));
  EXPECT_EQ(vupa_user_save(nullptr), -1);
  EXPECT_EQ(vupa_user_save(""), -1);
  std::string long_path = (dir_ / std::string(1095, 'x')).string();
  EXPECT_EQ(vupa_user_save(long_path.c_str()), -1);
  // The final name is a folder: the rename fails and the temporary file goes.
  fs::create_directory(dir_ / "taken");
  EXPECT_EQ(vupa_user_save((dir_ / "taken").c_str()), -1);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
  EXPECT_FALSE(fs::exists(dir_ / "taken.tmp"));
  EXPECT_EQ(fs::directory_iterator(dir_ / "taken"), fs::directory_iterator());
}

TEST_F(FailingSave, ATemporaryNameHeldByOthersIsNeitherFollowedNorFilled) {
  write_file(file_, "o\told\tv\t1\n");
  fill();
  fs::create_symlink("/dev/full", dir_ / "learned.tsv.tmp");
  EXPECT_EQ(vupa_user_save(file_.c_str()), -1);
  EXPECT_EQ(read_file(file_), "o\told\tv\t1\n");
  fs::remove(dir_ / "learned.tsv.tmp");
  write_file(dir_ / "learned.tsv.tmp", "left over from a crash, readable by all");
  fs::permissions(dir_ / "learned.tsv.tmp", fs::perms::all);
  EXPECT_EQ(vupa_user_save(file_.c_str()), 5);
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UserStore, KeysThatWouldNotReadBackAreLeftOut) {
  dict_add(kTablePersonal, "tab\there", nullptr, 1);
  dict_add(kTablePersonal, "line\nbreak", nullptr, 1);
  dict_add(kTablePersonal, std::string(600, 'a').c_str(), nullptr, 1);
  dict_add(kTablePersonal, "tốt", nullptr, 2);
  EXPECT_EQ(vupa_user_save(file_.c_str()), 1);
  vupa_user_clear();
  EXPECT_EQ(vupa_user_load(file_.c_str()), 1);
  EXPECT_EQ(dict_raw_count(kTablePersonal, "tốt"), 2u);
}

// Saving merged into the file on disk: what the file holds and the tables lack is kept, and a
// key in both keeps the larger count with its value (the tables' value on a tie).
struct MergeCase {
  const char *name;
  const char *file;    // null: no file
  const char *memory;  // lines loaded into the tables before saving
  const char *entries;
};

const MergeCase kMerges[] = {
    {"no_file", nullptr, "p\tnam\t1\n", "p nam=1;"},
    {"entries_of_both_kept", "# zelvan learned data v1\no\tas\te\t1\np\tviệt\t5\n", "p\tnam\t1\n",
     "o as=e 1;p nam=1;p việt=5;"},
    {"larger_count_of_the_file_wins", "# zelvan learned data v1\no\tas\tv\t3\np\tnam\t7\n",
     "o\tas\te\t2\np\tnam\t3\n", "o as=v 3;p nam=7;"},
    {"larger_count_of_the_tables_wins", "# zelvan learned data v1\no\tas\te\t1\n", "o\tas\tv\t2\n",
     "o as=v 2;"},
    {"equal_counts_take_the_tables_value", "# zelvan learned data v1\no\tas\tv\t2\n",
     "o\tas\te\t2\n", "o as=e 2;"},
    {"lines_that_are_no_entries_go", "# zelvan learned data v1\nx\tfoo\t1\np\t\t1\np\tok\t2\n", "",
     "p ok=2;"},
    {"empty_file", "", "p\tnam\t1\n", "p nam=1;"},
};

class SavingMerged : public UserStore {
 protected:
  int save_merged(vupa_user_report *report = nullptr) {
    vupa_user_snapshot *s = vupa_user_snapshot_take();
    int written = vupa_user_snapshot_save(s, file_.c_str(), 1, report);
    vupa_user_snapshot_free(s);
    return written;
  }
};

class Merging : public SavingMerged, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Merging, KeepsEveryEntryOfTheFileAndOfTheTables) {
  const MergeCase &c = GetParam();
  ASSERT_GE(load_text(c.memory), 0);
  if (c.file) {
    write_file(file_, c.file);
  } else {
    fs::remove(file_);
  }
  ASSERT_GE(save_merged(), 0);
  std::string bytes = read_file(file_);
  EXPECT_EQ(bytes.rfind("# zelvan learned data v1\n", 0), 0u);
  size_t last_choice = bytes.rfind("\no\t"), first_usage = bytes.find("\np\t");
  EXPECT_TRUE(last_choice == bytes.npos || first_usage == bytes.npos || last_choice < first_usage)
      << "choices come before usage counts";
  vupa_user_clear();
  ASSERT_GE(vupa_user_load(file_.c_str()), 0);
  EXPECT_EQ(described(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Table, Merging, ::testing::ValuesIn(kMerges),
                         [](const auto &info) { return std::string(info.param.name); });

// What a file at the path turns out to be: the load's report, and whether a merging save may
// replace it (files it cannot read whole as learned data are left as they are).
struct FileCase {
  const char *name;
  std::function<void(const fs::path &)> make;
  int status;
  bool replaceable;
};

std::string random_bytes() {
  std::mt19937 generator(7);
  std::string bytes(4096, '\0');
  for (char &c : bytes) c = static_cast<char>(generator());
  return bytes;
}

const FileCase kFiles[] = {
    {"missing", [](const fs::path &) {}, VUPA_USER_ABSENT, true},
    {"ours", [](const fs::path &p) { write_file(p, "# zelvan learned data v1\np\tx\t1\n"); },
     VUPA_USER_OK, true},
    {"folder", [](const fs::path &p) { fs::create_directory(p); }, VUPA_USER_NOT_REGULAR, false},
    {"pipe", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
     VUPA_USER_NOT_REGULAR, false},
    {"link_to_a_device", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
     VUPA_USER_NOT_REGULAR, false},
    {"link_to_itself", [](const fs::path &p) { fs::create_symlink(p.filename(), p); },
     VUPA_USER_UNREADABLE, false},
    {"random_bytes", [](const fs::path &p) { write_file(p, random_bytes()); }, VUPA_USER_UNPARSABLE,
     false},
    {"newer_version",
     [](const fs::path &p) { write_file(p, "# zelvan learned data v2\nz\tnew\tkind\np\tx\t1\n"); },
     VUPA_USER_NEWER, false},
    {"larger_than_the_limit",
     [](const fs::path &p) {
       write_file(p, "# zelvan learned data v1\n");
       fs::resize_file(p, VUPA_USER_MAX_BYTES + 1);
     },
     VUPA_USER_TOO_LARGE, true},
};

class FileKinds : public SavingMerged, public ::testing::WithParamInterface<FileCase> {
 protected:
  // The file's kind and bytes (a link's target), to see that nothing changed it.
  std::string state() const {
    auto st = fs::symlink_status(file_);
    std::string out = std::to_string(static_cast<int>(st.type()));
    if (st.type() == fs::file_type::symlink) return out + fs::read_symlink(file_).string();
    if (st.type() == fs::file_type::regular) return out + read_file(file_);
    return out;
  }
};

TEST_P(FileKinds, AreReportedAndOnlyOursAreReplaced) {
  const FileCase &c = GetParam();
  c.make(file_);
  vupa_user_report report{};
  vupa_user_load_report(file_.c_str(), &report);
  EXPECT_EQ(report.status, c.status);
  if (c.status == VUPA_USER_TOO_LARGE) return;  // merging into it reads it all: slow, see below
  const std::string before = state();
  dict_add(kTablePersonal, "mới", nullptr, 1);
  int written = save_merged(&report);
  if (c.replaceable) {
    EXPECT_GE(written, 1);
    EXPECT_EQ(dict_raw_count(kTablePersonal, "mới"), 1u);
  } else {
    EXPECT_EQ(written, -1);
    EXPECT_EQ(report.status, c.status);
    EXPECT_EQ(state(), before);
  }
  EXPECT_FALSE(fs::exists(dir_ / "learned.tsv.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Table, FileKinds, ::testing::ValuesIn(kFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SavingMerged, AFileTheOwnerCannotReadIsReportedAndKept) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  write_file(file_, "# zelvan learned data v1\np\tx\t1\n");
  fs::permissions(file_, fs::perms::none);
  vupa_user_report report{};
  EXPECT_EQ(vupa_user_load_report(file_.c_str(), &report), -1);
  EXPECT_EQ(report.status, VUPA_USER_UNREADABLE);
  EXPECT_EQ(report.error, EACCES);
  EXPECT_EQ(save_merged(&report), -1);
  fs::permissions(file_, fs::perms::owner_read);
  EXPECT_EQ(read_file(file_), "# zelvan learned data v1\np\tx\t1\n");
}

// Two processes that learn different words and save them over and over at the same time: the
// file ends up with every word of both.
TEST_F(SavingMerged, TwoProcessesSavingAtOnceKeepEachOthersEntries) {
  constexpr int kSaves = 40;
  pid_t children[2];
  for (int k = 0; k < 2; ++k) {
    children[k] = fork();
    ASSERT_GE(children[k], 0);
    if (children[k] > 0) continue;
    for (int i = 0; i < kSaves; ++i) {
      dict_add(kTablePersonal, ("w" + std::to_string(k) + "_" + std::to_string(i)).c_str(), nullptr,
               1);
      if (save_merged() < 0) _exit(1);
    }
    _exit(0);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(vupa_user_load(file_.c_str()), 2 * kSaves);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZELVAN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVAN_SANITIZED 1
#endif
#endif

// A file too large for the memory the process may use: the load stops part way, and a save
// afterwards still keeps every entry of the file and adds what was learned.
TEST_F(SavingMerged, ALoadCutShortByTheMemoryLimitLosesNothing) {
#ifdef ZELVAN_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  constexpr int kEntries = 3'000'000;
  {
    std::ofstream out(file_, std::ios::binary);
    out << "# zelvan learned data v1\n";
    std::string chunk;
    for (int i = 0; i < kEntries; ++i) {
      chunk += "p\tw" + std::to_string(i) + "\t1\n";
      if (chunk.size() > (1 << 20)) {
        out << chunk;
        chunk.clear();
      }
    }
    out << chunk;
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // Room for a table of about a million entries, not for the next size.
    rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (130u << 20);
    rlimit lim{limit, limit};
    if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(3);
    vupa_user_report report{};
    vupa_user_load_report(file_.c_str(), &report);
    if (report.status != VUPA_USER_NO_MEMORY) _exit(2);
    // The usage table is full, but choices are still learned.
    dict_add(kTableLearned, "as", "v", 1);
    _exit(save_merged() == kEntries + 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2: the load was not cut short; 1: the save failed";
  EXPECT_EQ(vupa_user_load(file_.c_str()), kEntries + 1);
  EXPECT_EQ(dict_raw_count(kTablePersonal, "w2999999"), 1u);
  EXPECT_STREQ(dict_val(kTableLearned, "as"), "v");
}

}  // namespace
}  // namespace zelvan::test
