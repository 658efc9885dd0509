/*
 * Checks how VupaMTFiles judges installs from the files under a temporary root. The run time needs
 * a lib folder holding the library and a .install marker with the pinned wheel digest. Each pair
 * needs a folder with model.bin and a .install marker listing its manifest file digests, one per
 * line. The tests also cover language sizes in megabytes, writing markers, converting an older
 * installed.txt, and how mtRoot and mtManifestPath read the environment.
 */
#include "mt_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "mt_paths.h"
#include "platform/resources.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

const std::string kWheel(64, 'f');
const char *kLibrary = "libctranslate2.so.4";

std::string digest(char c) {
  return std::string(64, c);
}

// en-vi has two files, vi-en and en-fr/fr-en one each.
VupaMTManifest manifest() {
  // The sizes are chosen for rounding: Vietnamese sums 2,500,000 and 1,000,000 bytes, French sums
  // 1,499,999 and 0, and German is absent.
  return {
      {"en-vi",
       {"c", 2'500'000, {{"model.bin", digest('1'), 5}, {"src.spm.model", digest('2'), 3}}}},
      {"vi-en", {"c", 1'000'000, {{"model.bin", digest('3'), 5}}}},
      {"en-fr", {"c", 1'499'999, {{"model.bin", digest('4'), 5}}}},
      {"fr-en", {"c", 0, {{"model.bin", digest('5'), 5}}}},
  };
}

class TranslationFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelvan-mt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  VupaMTFiles files(std::string wheel = kWheel) { return {root, manifest(), {wheel, kLibrary}}; }

  void write(const fs::path &relative, const std::string &text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  void installRuntime() {
    write("lib/.install", kWheel + "\n");
    write(fs::path("lib") / kLibrary, "elf");
  }
  void installPair(const std::string &pair, const std::string &marker) {
    write(pair + "/model.bin", "model");
    write(pair + "/.install", marker);
  }
  void installVietnamese() {
    installRuntime();
    // The en-vi marker lists both file digests in manifest order, each followed by a newline.
    installPair("en-vi", digest('1') + "\n" + digest('2') + "\n");
    installPair("vi-en", digest('3') + "\n");
  }

  fs::path root;
};

using Codes = std::vector<std::string>;

TEST_F(TranslationFiles, OnlyVietnameseInstalled) {
  installVietnamese();
  VupaMTFiles mt = files();
  EXPECT_TRUE(mt.isRuntimeInstalled());
  EXPECT_TRUE(mt.isPairInstalled("en-vi"));
  EXPECT_TRUE(mt.isLanguageInstalled("vi"));
  EXPECT_FALSE(mt.isLanguageInstalled("en"));
  EXPECT_FALSE(mt.isLanguageInstalled("fr"));
  // The list holds English beside Vietnamese, while isLanguageInstalled reports false for English
  // itself.
  EXPECT_EQ(mt.installedLanguages(), (Codes{"en", "vi"}));
}

TEST_F(TranslationFiles, MarkerFromAnOlderManifestIsNotInstalled) {
  installVietnamese();
  // A digest the manifest does not pin makes vi-en stale, which takes Vietnamese and with it the
  // whole list away.
  write("vi-en/.install", digest('9') + "\n");
  VupaMTFiles mt = files();
  EXPECT_FALSE(mt.isPairInstalled("vi-en"));
  EXPECT_FALSE(mt.isLanguageInstalled("vi"));
  EXPECT_TRUE(mt.installedLanguages().empty());
}

TEST_F(TranslationFiles, RuntimeMissingMeansNothingInstalled) {
  installVietnamese();
  fs::remove(root / "lib" / kLibrary);
  VupaMTFiles mt = files();
  EXPECT_FALSE(mt.isRuntimeInstalled());
  // Pair markers are judged on their own; only the language list depends on the run time.
  EXPECT_TRUE(mt.isPairInstalled("en-vi"));
  EXPECT_TRUE(mt.installedLanguages().empty());
}

TEST_F(TranslationFiles, MarkersMustMatchExactly) {
  installVietnamese();
  // One extra blank line is enough to make the run-time marker fail to match.
  write("lib/.install", kWheel + "\n\n");
  write("en-fr/.install", digest('4') + "\n");  // no model.bin in en-fr
  write("xx-en/model.bin", "model");
  write("xx-en/.install", "\n");  // a pair the manifest does not list
  VupaMTFiles mt = files();
  EXPECT_FALSE(mt.isRuntimeInstalled());
  EXPECT_FALSE(mt.isPairInstalled("en-fr"));
  EXPECT_FALSE(mt.isPairInstalled("xx-en"));
}

TEST_F(TranslationFiles, UnpinnedRuntimeIsNeverInstalled) {
  installVietnamese();
  write("lib/.install", "\n");
  EXPECT_FALSE(files("").isRuntimeInstalled());
  EXPECT_FALSE(files("").writeRuntimeMarker());
}

TEST_F(TranslationFiles, BuiltInRuntimeNeedsNoFolder) {
  installPair("en-vi", digest('1') + "\n" + digest('2') + "\n");
  installPair("vi-en", digest('3') + "\n");
  VupaMTFiles mt(root, manifest(), {"", kLibrary, true});
  EXPECT_TRUE(mt.isRuntimeInstalled());
  EXPECT_FALSE(mt.runtime().downloadable());
  EXPECT_EQ(mt.installedLanguages(), (Codes{"en", "vi"}));
}

TEST_F(TranslationFiles, LanguageSizeRoundsToMegabytes) {
  VupaMTFiles mt = files();
  // Vietnamese's 3,500,000 bytes round half up to 4, French's 1,499,999 round down to 1, and an
  // unknown code gives 0.
  EXPECT_EQ(mt.languageSizeMB("vi"), 4);  // 3.5 MB
  EXPECT_EQ(mt.languageSizeMB("fr"), 1);  // 1.499999 MB
  EXPECT_EQ(mt.languageSizeMB("de"), 0);
}

TEST_F(TranslationFiles, WrittenMarkersAreRecognised) {
  write("en-fr/model.bin", "model");
  write("fr-en/model.bin", "model");
  write(fs::path("lib") / kLibrary, "elf");
  VupaMTFiles mt = files();
  EXPECT_TRUE(mt.writeRuntimeMarker());
  EXPECT_TRUE(mt.writePairMarker("en-fr"));
  EXPECT_TRUE(mt.writePairMarker("fr-en"));
  // en-de is not in the manifest, so no marker is written for it.
  EXPECT_FALSE(mt.writePairMarker("en-de"));
  EXPECT_EQ(mt.installedLanguages(), (Codes{"en", "fr"}));
}

TEST_F(TranslationFiles, OlderMarkerIsConvertedOnceAndDeleted) {
  write("en-vi/model.bin", "model");
  write("vi-en/model.bin", "model");
  write(fs::path("lib") / kLibrary, "elf");
  // The older single marker keeps every digest in one root file, the wheel's included.
  write("installed.txt", digest('1') + "\n" + digest('2') + "\n" + digest('3') + "\n" + kWheel);
  VupaMTFiles mt = files();
  EXPECT_EQ(mt.installedLanguages(), (Codes{"en", "vi"}));
  EXPECT_FALSE(fs::exists(root / "installed.txt"));
  EXPECT_TRUE(fs::exists(root / "en-vi" / ".install"));

  fs::remove(root / "vi-en" / ".install");
  write("installed.txt", digest('3') + "\n");
  // Once converted, a new installed.txt is not read again, so vi-en without its own marker stays
  // uninstalled.
  EXPECT_FALSE(mt.isPairInstalled("vi-en")) << "conversion runs only once";
}

TEST_F(TranslationFiles, OlderMarkerMissingADigestConvertsTheRest) {
  write("en-vi/model.bin", "model");
  write("vi-en/model.bin", "model");
  // digest('2') of en-vi is missing, so only vi-en converts, and with no wheel digest the run time
  // stays uninstalled.
  write("installed.txt", digest('1') + "\n" + digest('3') + "\n");
  VupaMTFiles mt = files();
  EXPECT_FALSE(mt.isPairInstalled("en-vi"));
  EXPECT_TRUE(mt.isPairInstalled("vi-en"));
  EXPECT_FALSE(mt.isRuntimeInstalled());
  EXPECT_FALSE(fs::exists(root / "installed.txt"));
}

class Environment : public testing::Test {
 protected:
  void SetUp() override {
    // Only variables that were set are saved, so TearDown can unset all four and restore just
    // those.
    for (const char *name : {"ZELVAN_MT_DIR", "ZELVAN_MT_MANIFEST", "XDG_DATA_HOME", "HOME"})
      if (const char *value = std::getenv(name)) saved.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char *name : {"ZELVAN_MT_DIR", "ZELVAN_MT_MANIFEST", "XDG_DATA_HOME", "HOME"})
      ::unsetenv(name);
    for (const auto &[name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(Environment, EmptyOverridesCountAsUnset) {
  ::setenv("ZELVAN_MT_DIR", "", 1);
  ::setenv("ZELVAN_MT_MANIFEST", "", 1);
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(mtRoot(), fs::path("/data/zelvan/mt"));
  // The resource folder's manifest: run from the build folder, the source tree's.
  EXPECT_TRUE(fs::is_regular_file(mtManifestPath())) << mtManifestPath();
  EXPECT_EQ(mtManifestPath(), resourceFile("models.json"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/u", 1);
  // With XDG_DATA_HOME unset, the root falls back to HOME/.local/share/zelvan/mt; before that, an
  // empty ZELVAN_MT_DIR fell through to XDG_DATA_HOME/zelvan/mt.
  EXPECT_EQ(mtRoot(), fs::path("/home/u/.local/share/zelvan/mt"));
  ::setenv("ZELVAN_MT_DIR", "/tmp/mt", 1);
  ::setenv("ZELVAN_MT_MANIFEST", "/tmp/m.json", 1);
  EXPECT_EQ(mtRoot(), fs::path("/tmp/mt"));
  EXPECT_EQ(mtManifestPath(), fs::path("/tmp/m.json"));
}

}  // namespace
}  // namespace zelvan
