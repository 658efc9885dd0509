// The translation files on disk: the run-time libraries in "lib" and one model folder per
// language pair under the translation root, each marked complete by an ".install" file that
// lists the digests it was installed from. Every language but English is served through English,
// so a language is installed when the run time and both its pairs with English are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mt_manifest.h"

namespace zelvan {

// Install markers list a few digests; a larger file is no marker and is not read.
inline constexpr std::uint64_t kMaxMarkerBytes = 64 << 10;

// The translation run time. Either zelvanMT carries it (built with CTranslate2), or it is
// downloaded as a pinned package whose library files are unpacked into "lib".
struct VupaMTRuntime {
  std::string sha256;    // digest of the package; not a digest when none is downloaded
  std::string library;   // file name of the main library inside "lib"
  bool builtIn = false;  // nothing to download: the run time is always there
  std::string url{};     // the package's path on the package file host
  std::int64_t size = 0;
  std::string members{};  // the package's members that make up "lib" (an unzip pattern)

  bool downloadable() const;
  // The values this build was configured with. A helper named by ZELVAN_MT_HELPER is taken to
  // carry its own run time.
  static VupaMTRuntime pinned();
};

class VupaMTFiles {
 public:
  VupaMTFiles(std::filesystem::path root, VupaMTManifest manifest, VupaMTRuntime runtime);
  // The process-wide instance over mtRoot(), the manifest at mtManifestPath() (read once) and
  // the pinned run time.
  static VupaMTFiles &shared();

  const std::filesystem::path &root() const { return root_; }
  std::filesystem::path libFolder() const { return root_ / "lib"; }
  std::filesystem::path pairFolder(std::string_view pair) const { return root_ / pair; }
  const VupaMTManifest &manifest() const { return manifest_; }
  const VupaMTRuntime &runtime() const { return runtime_; }

  // Always true when the run time is built in; else its marker and library are checked.
  bool isRuntimeInstalled();
  bool isPairInstalled(std::string_view pair);
  bool isLanguageInstalled(std::string_view code);
  // "en" followed by every installed language in catalogue order; empty when none is.
  std::vector<std::string> installedLanguages();
  // The download size of a language's two pairs, in whole megabytes (rounded).
  int64_t languageSizeMB(std::string_view code) const;

  // The marker text of a pair (each file's digest and a line feed, in manifest order); none
  // when the manifest lists no files for it.
  std::optional<std::string> pairMarker(std::string_view pair) const;
  // The marker text of the run time; none when the pinned digest is not a valid digest.
  std::optional<std::string> runtimeMarker() const;
  bool writePairMarker(std::string_view pair) const;
  bool writeRuntimeMarker() const;

 private:
  // Turns the single marker file of older builds into per-folder markers, once per instance.
  void convertOlderMarker();
  bool hasMarker(const std::filesystem::path &folder, const std::optional<std::string> &expected,
                 std::string_view requiredFile) const;

  std::filesystem::path root_;
  VupaMTManifest manifest_;
  VupaMTRuntime runtime_;
  std::once_flag converted_;
};

}  // namespace zelvan
