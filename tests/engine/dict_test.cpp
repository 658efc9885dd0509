// The word tables: the growth rule, the table calls, the data-file loader and the shipped data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include "vupa_internal.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dict.h"

namespace {

namespace fs = std::filesystem;
// Each letter names one table. clear_all empties every table in this list.
constexpr const char kLetters[] = "vlfreckspobg";

void clear_all() {
  for (const char *l = kLetters; *l; ++l) dict_clear(*l);
}

// The tables are reached by letter rather than through an object, so entries outlive a test unless
// cleared; SetUp and TearDown both clear them.
class Dict : public ::testing::Test {
 protected:
  void SetUp() override { clear_all(); }
  void TearDown() override { clear_all(); }
  // The size is passed along with the data, so bytes after an embedded NUL still reach the loader.
  static int load(int letter, const std::string &text) {
    return vupa_load_dict(letter, text.data(), text.size());
  }
};

// The growth check runs before each insert and doubles the slots once the keys fill half of them.
// At 511 keys, 1024 slots are kept. Adding "511" makes 512 keys without growing. The next insert,
// even of the known "0", sees 512 × 2 ≥ 1024 and grows to 2048.
TEST_F(Dict, GrowthCheckRunsBeforeEveryInsertEvenOfAKnownKey) {
  for (int i = 0; i < 511; ++i)
    ASSERT_EQ(dict_add(zelvan::kTableEnglish, std::to_string(i).c_str(), nullptr, 1), 1);
  EXPECT_EQ(zelvan::dict_capacity(zelvan::kTableEnglish), 1024u);
  dict_add(zelvan::kTableEnglish, "0", nullptr, 1);  // 511 keys: 1024 slots are still enough
  EXPECT_EQ(zelvan::dict_capacity(zelvan::kTableEnglish), 1024u);
  dict_add(zelvan::kTableEnglish, "511", "v", 1);
  EXPECT_EQ(zelvan::dict_capacity(zelvan::kTableEnglish), 1024u);
  dict_add(zelvan::kTableEnglish, "0", nullptr, 1);  // 512 keys: doubles before this insert
  EXPECT_EQ(zelvan::dict_capacity(zelvan::kTableEnglish), 2048u);
  EXPECT_EQ(dict_size(zelvan::kTableEnglish), 512u);
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "0"), 3u);
  EXPECT_STREQ(dict_val(zelvan::kTableEnglish, "511"), "v");
  for (int i = 0; i < 512; ++i)
    EXPECT_TRUE(dict_has(zelvan::kTableEnglish, std::to_string(i).c_str())) << i;
  // The sum is 511 from the first loop, plus one each for "0", "511" and "0" again, which makes
  // 514.
  EXPECT_EQ(dict_sum(zelvan::kTableEnglish), 514u);
}

// A null value keeps the stored value and a non-null one replaces it, while the counts add up: 1 +
// 2 + 0 gives 3 for "ko". A count of 0 still stores the key.
TEST_F(Dict, AddSumsCountsKeepsOrReplacesValuesAndRejectsBadCalls) {
  EXPECT_EQ(dict_add(zelvan::kTableShorthand, "ko", "không", 1), 1);
  EXPECT_EQ(dict_add(zelvan::kTableShorthand, "ko", nullptr, 2), 1);
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "ko"), "không");
  EXPECT_EQ(dict_add(zelvan::kTableShorthand, "ko", "khong", 0), 1);
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "ko"), "khong");
  EXPECT_EQ(dict_raw_count(zelvan::kTableShorthand, "ko"), 3u);
  EXPECT_EQ(dict_sum(zelvan::kTableShorthand), 3u);
  dict_add(zelvan::kTablePersonal, "big", nullptr, UINT32_MAX);
  dict_add(zelvan::kTablePersonal, "big", nullptr, 5);
  EXPECT_EQ(dict_raw_count(zelvan::kTablePersonal, "big"),
            UINT32_MAX);  // saturates instead of wrapping to 4
  // An empty or null key, an unknown letter and letter 0 are refused with 0.
  EXPECT_EQ(dict_add(zelvan::kTableShorthand, "", "x", 1), 0);
  EXPECT_EQ(dict_add(zelvan::kTableShorthand, nullptr, "x", 1), 0);
  EXPECT_EQ(dict_add('x', "ko", "x", 1), 0);
  EXPECT_EQ(dict_add(0, "ko", "x", 1), 0);
  EXPECT_EQ(dict_has('x', "ko"), 0);
  EXPECT_EQ(dict_val(zelvan::kTableShorthand, nullptr), nullptr);
  // dict_fix looks only in the corrections table: "ko" sits in the shorthand table, so it is not
  // found.
  EXPECT_EQ(dict_fix("ko"), nullptr);
  dict_add(zelvan::kTableCorrections, "họat", "hoạt", 1);
  EXPECT_STREQ(dict_fix("họat"), "hoạt");
}

// A syllable's count is taken from the frequency table. A syllable with no frequency, or a key
// whose stored count is 0, counts as 1; a word found only in the frequency table counts 0 as a
// syllable.
TEST_F(Dict, CountOfASyllableIsItsFrequencyAndTotalsAreAtLeastOne) {
  dict_add(zelvan::kTableSyllables, "hoà", nullptr, 0);      // in vi.tsv only
  dict_add(zelvan::kTableFrequencies, "không", nullptr, 9);  // in vi_freq.tsv only
  dict_add(zelvan::kTableSyllables, "có", nullptr, 2);
  dict_add(zelvan::kTableFrequencies, "có", nullptr, 40);
  dict_add(zelvan::kTableEnglish, "abc", nullptr, 0);
  EXPECT_EQ(dict_count(zelvan::kTableSyllables, "hoà"), 1u);
  EXPECT_EQ(dict_count(zelvan::kTableSyllables, "không"), 0u);
  EXPECT_EQ(dict_count(zelvan::kTableSyllables, "có"), 40u);
  EXPECT_EQ(dict_count(zelvan::kTableEnglish, "abc"), 1u);
  EXPECT_EQ(dict_count(zelvan::kTableEnglish, "abd"), 0u);
  EXPECT_EQ(dict_count('x', "abc"), 0u);
  // The frequency table holds 9 + 40 = 49. Empty tables and unknown letters report a total of 1,
  // never 0.
  EXPECT_EQ(dict_total(zelvan::kTableSyllables), 49u);  // the total of 'f'
  EXPECT_EQ(dict_total(zelvan::kTableEnglish), 1u);
  EXPECT_EQ(dict_total(zelvan::kTableKeepPairs), 1u);
  EXPECT_EQ(dict_total('x'), 1u);
  EXPECT_EQ(dict_loaded(zelvan::kTableSyllables), 1);
  EXPECT_EQ(dict_loaded(zelvan::kTableKeepPairs), 0);
}

TEST_F(Dict, EachVisitsEveryEntryAndClearEmptiesTheTable) {
  dict_add(zelvan::kTableLearned, "as", "e", 2);
  dict_add(zelvan::kTableLearned, "vieet", "v", 1);
  std::vector<std::string> seen;
  auto collect = [](const char *key, const char *value, uint32_t count, void *ctx) {
    static_cast<std::vector<std::string> *>(ctx)->push_back(std::string(key) + "=" + value + ":" +
                                                            std::to_string(count));
    return 0;
  };
  // dict_each returns the number of entries visited. Its order is not fixed, so the results are
  // sorted before comparing.
  EXPECT_EQ(dict_each(zelvan::kTableLearned, collect, &seen), 2u);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"as=e:2", "vieet=v:1"}));
  EXPECT_EQ(dict_each(zelvan::kTableLearned, nullptr, nullptr), 0u);
  dict_clear(zelvan::kTableLearned);
  EXPECT_EQ(dict_size(zelvan::kTableLearned), 0u);
  EXPECT_EQ(dict_sum(zelvan::kTableLearned), 0u);
  // Clearing releases the slots as well as the entries; the next add works on an empty table
  // again.
  EXPECT_EQ(zelvan::dict_capacity(zelvan::kTableLearned), 0u);
  EXPECT_EQ(dict_has(zelvan::kTableLearned, "as"), 0);
  EXPECT_EQ(dict_add(zelvan::kTableLearned, "as", "v", 1), 1);  // usable again after clearing
}

TEST_F(Dict, LoaderReadsTheLineFormat) {
  const char raw[] =
      "a\t5\r\n# comment\t9\n\n\tno key\t3\nb\t  7x\nabc\nd\t\n#total\t1000000\nz\t99999999999\n"
      "nul\0key\t4\ne\t2\r";
  // sizeof raw - 1 drops only the terminating NUL, so the line holding "nul\0key" reaches the
  // loader whole.
  const std::string file(raw, sizeof raw - 1);      // keeps the NUL byte
  // Comment lines, empty lines, a line with an empty key and the line with a NUL are skipped. CR
  // before a newline or at the end is stripped, and a line without a count stores 0.
  EXPECT_EQ(load(zelvan::kTableEnglish, file), 6);  // a b abc d z e
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "a"), 5u);
  // Spaces before the digits are skipped, and the "x" after 7 is ignored.
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "b"), 7u);
  EXPECT_EQ(dict_count(zelvan::kTableEnglish, "abc"), 1u);
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "abc"), 0u);
  // A count too large for 32 bits saturates at UINT32_MAX.
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "z"), UINT32_MAX);
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "e"), 2u);
  EXPECT_EQ(dict_has(zelvan::kTableEnglish, "# comment"), 0);
  EXPECT_EQ(dict_has(zelvan::kTableEnglish, "nul"), 0);
  // The #total line, not the sum of the counts, sets the table's sum.
  EXPECT_EQ(dict_sum(zelvan::kTableEnglish), 1000000u);
}

TEST_F(Dict, LoadingAgainKeepsTheLargerCountAndTheTotal) {
  // Within one load a repeated key keeps the larger count, 3 over 1, but every line adds to the
  // sum: 3 + 4 + 1 = 8.
  EXPECT_EQ(load(zelvan::kTableKeepPairs, "x y\t3\nu v\t4\nx y\t1"),
            3);  // a repeated key counts each time
  EXPECT_EQ(dict_sum(zelvan::kTableKeepPairs), 8u);
  EXPECT_EQ(load(zelvan::kTableKeepPairs, "x y\t1\nu v\t9"), 2);
  // A second load keeps the larger of the old and new counts per key and leaves the sum at 8.
  EXPECT_EQ(dict_raw_count(zelvan::kTableKeepPairs, "x y"), 3u);
  EXPECT_EQ(dict_raw_count(zelvan::kTableKeepPairs, "u v"), 9u);
  EXPECT_EQ(dict_sum(zelvan::kTableKeepPairs), 8u);
  const std::string counted = "#total\t1000000\nthe\t70\n";
  load(zelvan::kTableEnglish, counted);
  // Loading a file with #total twice leaves the sum at that total rather than doubling it.
  load(zelvan::kTableEnglish, counted);
  EXPECT_EQ(dict_sum(zelvan::kTableEnglish), 1000000u);
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglish, "the"), 70u);
}

TEST_F(Dict, SyllableFilesSendRuleBreakersAndForeignWordsAside) {
  const std::string long_az(96, 'a');
  // Only "hoà" and "hòa" become syllables. Words that break the spelling rules but look like
  // words, such as "fax" and "đắk", go to the irregular table with a raw count of 0. "hello!" and
  // the 96-byte key are taken nowhere.
  EXPECT_EQ(load(zelvan::kTableSyllables, "hoà\t3\nhòa\nfax\t4\nđắk\nhello!\t2\n" + long_az), 2);
  EXPECT_EQ(dict_size(zelvan::kTableSyllables), 2u);
  EXPECT_EQ(dict_has(zelvan::kTableIrregular, "fax"), 1);
  EXPECT_EQ(dict_raw_count(zelvan::kTableIrregular, "fax"), 0u);
  EXPECT_EQ(dict_has(zelvan::kTableIrregular, "đắk"), 1);
  EXPECT_EQ(dict_has(zelvan::kTableIrregular, "hello!"), 0);
  // Only the count of "hoà" is summed: "hòa" has none, and the 4 of "fax" does not count.
  EXPECT_EQ(dict_sum(zelvan::kTableSyllables), 3u);
  // From a frequency file only "không" is taken as a syllable. Letter-only words such as "ok" and
  // the 95-byte key go to the other-words table with their counts.
  EXPECT_EQ(load(zelvan::kTableFrequencies, "#total\t500\nkhông\t10\nok\t42\nđắk\t3\nhello!\t5\n" +
                                                long_az + "\t7\n" + long_az.substr(1) + "\t6"),
            1);
  EXPECT_EQ(dict_raw_count(zelvan::kTableOtherWords, "ok"), 42u);
  EXPECT_EQ(dict_raw_count(zelvan::kTableOtherWords, long_az.substr(1).c_str()), 6u);
  EXPECT_EQ(dict_has(zelvan::kTableOtherWords, long_az.c_str()), 0);  // longer than 95 bytes
  EXPECT_EQ(dict_has(zelvan::kTableOtherWords, "đắk"), 0);
  EXPECT_EQ(dict_has(zelvan::kTableOtherWords, "hello!"), 0);
  EXPECT_EQ(dict_sum(zelvan::kTableFrequencies), 500u);
  // "hoà" has no entry in the frequency table, so its 3 from the syllable file is not used and it
  // counts as 1.
  EXPECT_EQ(dict_count(zelvan::kTableSyllables, "hoà"), 1u);
}

TEST_F(Dict, ValueFilesKeepTheWholeRestAsValue) {
  // A corrections line needs a tab, so "abc" is skipped; "x\t" is kept with an empty value and a
  // count of 1.
  EXPECT_EQ(load(zelvan::kTableCorrections, "abc\nsữa lỗi\tsửa lỗi\nx\t\n"), 2);
  EXPECT_EQ(dict_has(zelvan::kTableCorrections, "abc"), 0);
  EXPECT_STREQ(dict_fix("sữa lỗi"), "sửa lỗi");
  EXPECT_STREQ(dict_fix("x"), "");
  EXPECT_EQ(dict_raw_count(zelvan::kTableCorrections, "x"), 1u);
  // Everything after the first tab is the value, including further tabs. Unlike the corrections
  // file, a shorthand line without a tab is kept with an empty value.
  EXPECT_EQ(load(zelvan::kTableShorthand, "vs\tvới\tB\nabc\r\n"), 2);
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "vs"), "với\tB");
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "abc"), "");
  EXPECT_EQ(dict_sum(zelvan::kTableCorrections), 0u);
  EXPECT_EQ(dict_sum(zelvan::kTableShorthand), 0u);
  // An unknown letter and null data both load nothing.
  EXPECT_EQ(vupa_load_dict('x', "a\tb", 3), 0);
  EXPECT_EQ(vupa_load_dict(zelvan::kTableEnglish, nullptr, 4), 0);
  EXPECT_EQ(vupa_load_dict(zelvan::kTableEnglish, nullptr, 0), 0);
}

class DataDir : public Dict {
 protected:
  void SetUp() override {
    Dict::SetUp();
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zelvan-dict-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Dict::TearDown();
  }
  void write(const std::string &name, const std::string &text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(DataDir, LoadsThePresentFilesAndSkipsMissingOnes) {
  write("vi.tsv", "hoà\t1\nfax\n");
  write("corrections.tsv", "họat\thoạt\n");
  write("corrections_ctx.tsv", "chia sẽ\tchia sẻ\n");
  write("shorthand.tsv", "ko\tkhông\n");
  write("vi_pairs.tsv", "#total\t90\nthí dụ\t20\n");
  write("en_pairs.tsv", "max size\t14\n");
  // The result counts entries taken, not files: "fax" goes to the irregular table and is not
  // counted, so the six files give 6.
  EXPECT_EQ(vupa_load_data_dir(dir_.c_str()), 6);
  EXPECT_EQ(dict_raw_count(zelvan::kTableEnglishPairs, "max size"), 14u);
  EXPECT_EQ(dict_raw_count(zelvan::kTablePairs, "thí dụ"), 20u);
  // The #total line of vi_pairs.tsv sets the pair table's total to 90.
  EXPECT_EQ(dict_total(zelvan::kTablePairs), 90u);
  EXPECT_STREQ(dict_fix("họat"), "hoạt");
  // Entries from corrections_ctx.tsv are found through dict_fix as well.
  EXPECT_STREQ(dict_fix("chia sẽ"), "chia sẻ");
  EXPECT_EQ(dict_has(zelvan::kTableIrregular, "fax"), 1);
}

TEST_F(DataDir, FailsWhenNoFileCanBeRead) {
  EXPECT_EQ(vupa_load_data_dir((dir_ / "missing").c_str()), -1);
  // An empty folder fails like a missing one, since no file can be read.
  EXPECT_EQ(vupa_load_data_dir(dir_.c_str()), -1);
  EXPECT_EQ(vupa_load_data_dir(nullptr), -1);
  fs::create_directory(dir_ / "en.tsv");  // a folder, not a file
  EXPECT_EQ(vupa_load_dict_file(zelvan::kTableEnglish, (dir_ / "en.tsv").c_str()), -1);
  EXPECT_EQ(vupa_load_dict_file(zelvan::kTableEnglish, (dir_ / "none.tsv").c_str()), -1);
  EXPECT_EQ(vupa_load_dict_file(zelvan::kTableEnglish, nullptr), -1);
  write("vi.tsv", "a\t1\n");
  // Extra slashes name the same folder, but a path of 1024 bytes or more is skipped.
  EXPECT_EQ(vupa_load_data_dir((std::string(dir_) + std::string(1020, '/')).c_str()), -1);
  EXPECT_EQ(vupa_load_data_dir(dir_.c_str()), 1);
}

// A pipe or a device in the data folder would block loading or never end, and a file far larger
// than any word table would exhaust memory: each is refused at once, like a missing file.
TEST_F(DataDir, OnlyRegularFilesOfATableSizeAreRead) {
  ASSERT_EQ(mkfifo((dir_ / "en.tsv").c_str(), 0600), 0);  // no writer: reading would wait forever
  // The link points at a device, so it is refused even when reached through a symbolic link.
  fs::create_symlink("/dev/zero", dir_ / "vi.tsv");       // endless
  fs::create_directory(dir_ / "vi_freq.tsv");
  {
    std::ofstream huge(dir_ / "corrections.tsv", std::ios::binary);
    // Seeking to 2^30 - 1 and writing one byte makes a 1 GiB file without filling it on disk.
    huge.seekp((std::streamoff{1} << 30) - 1);  // 1 GiB, sparse
    huge.put('\n');
  }
  for (const char *name : {"en.tsv", "vi.tsv", "vi_freq.tsv", "corrections.tsv"}) {
    EXPECT_EQ(vupa_load_dict_file(zelvan::kTableEnglish, (dir_ / name).c_str()), -1) << name;
  }
  // With every present file refused the folder fails. Adding one good file makes it load, so the
  // refused files do not block the rest.
  EXPECT_EQ(vupa_load_data_dir(dir_.c_str()), -1);
  write("shorthand.tsv", "ko\tkhông\n");
  EXPECT_EQ(vupa_load_data_dir(dir_.c_str()), 1);
}

TEST_F(DataDir, FilesAreOpenedCloseOnExec) {
  write("vi.tsv", "a\n");
  FILE *f = dict_fopen((dir_ / "vi.tsv").c_str(), "r");
  ASSERT_NE(f, nullptr);
  // FD_CLOEXEC keeps the descriptor from passing to any program started through exec.
  EXPECT_TRUE(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC);
  std::fclose(f);
  EXPECT_EQ(dict_fopen(nullptr, "r"), nullptr);
}

// The shipped data folder: every file loads, the tables have sensible sizes, the entries the
// engine relies on are where it looks for them, and every 'v' key is a valid syllable.
TEST_F(Dict, ShippedDataLoads) {
  int taken = vupa_load_data_dir(ZELVAN_DATA_DIR);
  ASSERT_GT(taken, 0);
  const struct {
    char letter;
    size_t min, max;
  } sizes[] = {{zelvan::kTableSyllables, 6000, 12000},   {zelvan::kTableIrregular, 10, 100},
               {zelvan::kTableFrequencies, 2000, 12000}, {zelvan::kTableOtherWords, 300, 5000},
               {zelvan::kTableEnglish, 50000, 120000},   {zelvan::kTableCorrections, 100, 2000},
               {zelvan::kTableKeepPairs, 20, 500},       {zelvan::kTableShorthand, 30, 300},
               {zelvan::kTablePairs, 2000, 20000},       {zelvan::kTableEnglishPairs, 2000, 20000}};
  size_t sum = 0;
  for (const auto &t : sizes) {
    EXPECT_GE(dict_size(t.letter), t.min) << t.letter;
    EXPECT_LE(dict_size(t.letter), t.max) << t.letter;
    // The irregular and other-words tables receive the side entries, which the loader's result
    // does not count.
    if (t.letter != zelvan::kTableIrregular && t.letter != zelvan::kTableOtherWords)
      sum += dict_size(t.letter);
  }
  EXPECT_EQ(static_cast<size_t>(taken), sum);  // no key repeats inside a shipped file
  for (const char *syllable : {"hoà", "hòa", "thuý", "thúy", "uỷ", "ủy", "không", "người", "giếng"})
    EXPECT_GT(dict_count(zelvan::kTableSyllables, syllable), 0u) << syllable;
  // Both tone placements of the same syllable are given the same count.
  EXPECT_EQ(dict_count(zelvan::kTableSyllables, "hoà"), dict_count(zelvan::kTableSyllables, "hòa"));
  for (const char *rule_breaker : {"đắk", "lắk", "krông"})
    EXPECT_TRUE(dict_has(zelvan::kTableIrregular, rule_breaker));
  for (const char *foreign : {"email", "web", "ok", "file"})
    EXPECT_GT(dict_count(zelvan::kTableOtherWords, foreign), 0u);
  for (const char *english : {"the", "data", "firefox", "config", "plugin", "url"})
    EXPECT_GT(dict_count(zelvan::kTableEnglish, english), 0u) << english;
  EXPECT_GT(dict_total(zelvan::kTableEnglish), 1000000u);  // words counted in the English text
  EXPECT_GT(dict_total(zelvan::kTableSyllables), 500000u);
  EXPECT_STREQ(dict_fix("sữa lỗi"), "sửa lỗi");
  EXPECT_STREQ(dict_fix("chia sẽ"), "chia sẻ");
  EXPECT_STREQ(dict_fix("họat"), "hoạt");
  EXPECT_TRUE(dict_has(zelvan::kTableKeepPairs, "hộp sữa"));
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "ko"), "không");
  EXPECT_STREQ(dict_val(zelvan::kTableShorthand, "vs"), "với\tB");
  auto check = [](const char *key, const char *, uint32_t, void *bad) {
    v_syllable s;
    // A key fails when it cannot be parsed as a syllable or when the parsed syllable is not valid.
    if (!v_parse(key, &s) || !v_valid(&s))
      static_cast<std::vector<std::string> *>(bad)->push_back(key);
    return 0;
  };
  std::vector<std::string> invalid;
  dict_each(zelvan::kTableSyllables, check, &invalid);
  // The message is only streamed when the check fails, so invalid[0] is read only when the list is
  // not empty.
  EXPECT_TRUE(invalid.empty()) << invalid.size() << " invalid, first " << invalid[0];
}

}  // namespace
