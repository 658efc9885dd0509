/*
 * Answers whether the run time, a language pair or a whole language is installed by comparing each
 * folder's ".install" marker with the digests that the manifest or the pinned run time expects,
 * and writes those markers after an install. A folder counts only when its marker matches exactly
 * and its required file exists, so a change of pinned digests makes an old install count as
 * missing. The older single-marker layout is converted once, before the first check.
 */
#include "mt_files.h"

#include <cmath>

#include "file_digest.h"
#include "install_root.h"
#include "languages.h"
#include "mt_paths.h"
#include "mt_runtime_pins.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zelvan {

namespace {

constexpr std::string_view kMarker = ".install";

std::string pair(std::string_view from, std::string_view to) {
  return std::string(from) + "-" + std::string(to);
}

}  // namespace

bool VupaMTRuntime::downloadable() const {
  return !builtIn && isSha256Hex(sha256);
}

VupaMTRuntime VupaMTRuntime::pinned() {
  // A helper named by ZELVAN_MT_HELPER is taken to carry its own run time.
  const bool builtIn =
      ZELVAN_MT_RUNTIME_BUILT_IN != 0 || environment("ZELVAN_MT_HELPER").has_value();
  return {kRuntimeSha256, kRuntimeLibrary, builtIn, kRuntimeUrl, kRuntimeSize, kRuntimeMembers};
}

VupaMTFiles::VupaMTFiles(std::filesystem::path root, VupaMTManifest manifest, VupaMTRuntime runtime)
    : root_(std::move(root)), manifest_(std::move(manifest)), runtime_(std::move(runtime)) {}

VupaMTFiles &VupaMTFiles::shared() {
  // A function-local static, so the manifest is read and the instance is built once, on the first
  // call.
  static VupaMTFiles files(mtRoot(), readManifest(mtManifestPath()), VupaMTRuntime::pinned());
  return files;
}

std::optional<std::string> VupaMTFiles::pairMarker(std::string_view pair) const {
  auto model = manifest_.find(std::string(pair));
  if (model == manifest_.end() || model->second.files.empty()) return std::nullopt;
  std::string marker;
  // Two files give "<digest1>\n<digest2>\n", in manifest order.
  for (const VupaMTModelFile &file : model->second.files) marker += file.sha256 + "\n";
  return marker;
}

std::optional<std::string> VupaMTFiles::runtimeMarker() const {
  if (!isSha256Hex(runtime_.sha256)) return std::nullopt;
  return runtime_.sha256 + "\n";
}

bool VupaMTFiles::hasMarker(const std::filesystem::path &folder,
                            const std::optional<std::string> &expected,
                            std::string_view requiredFile) const {
  if (!expected) return false;
  std::error_code error;
  // The marker is read with a size cap and must equal the expected text byte for byte.
  return readRegularFile(folder / kMarker, kMaxMarkerBytes) == expected &&
         std::filesystem::exists(folder / requiredFile, error);
}

bool VupaMTFiles::isRuntimeInstalled() {
  // A built-in run time returns before the older marker is converted.
  if (runtime_.builtIn) return true;
  std::call_once(converted_, [this] { convertOlderMarker(); });
  return hasMarker(libFolder(), runtimeMarker(), runtime_.library);
}

bool VupaMTFiles::isPairInstalled(std::string_view pair) {
  std::call_once(converted_, [this] { convertOlderMarker(); });
  return hasMarker(pairFolder(pair), pairMarker(pair), "model.bin");
}

bool VupaMTFiles::isLanguageInstalled(std::string_view code) {
  // The run time is checked before either pair, and the checks stop at the first failure.
  return code != "en" && VupaLanguages::isCatalogueLanguage(code) && isRuntimeInstalled() &&
         isPairInstalled(pair("en", code)) && isPairInstalled(pair(code, "en"));
}

std::vector<std::string> VupaMTFiles::installedLanguages() {
  std::vector<std::string> codes;
  for (const VupaLanguages::Language &language : VupaLanguages::catalogue())
    if (isLanguageInstalled(language.code)) codes.emplace_back(language.code);
  if (!codes.empty()) codes.insert(codes.begin(), "en");
  return codes;
}

int64_t VupaMTFiles::languageSizeMB(std::string_view code) const {
  int64_t bytes = 0;
  for (const std::string &name : {pair("en", code), pair(code, "en")})
    if (auto model = manifest_.find(name); model != manifest_.end()) bytes += model->second.bytes;
  // Rounded to the nearest megabyte: pairs of 150,400,000 and 149,700,000 bytes give 300.
  return std::llround(double(bytes) / 1e6);
}

bool VupaMTFiles::writePairMarker(std::string_view pair) const {
  std::optional<std::string> marker = pairMarker(pair);
  // writeInstallMarker returns a message on failure, so true means a marker text existed and was
  // written.
  return marker && !writeInstallMarker(pairFolder(pair) / kMarker, *marker);
}

bool VupaMTFiles::writeRuntimeMarker() const {
  std::optional<std::string> marker = runtimeMarker();
  return marker && !writeInstallMarker(libFolder() / kMarker, *marker);
}

}  // namespace zelvan
