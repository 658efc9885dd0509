/*
 * Works out where the voice files live and whether they match this build. An installation counts
 * only when the marker's text equals the digests of the pinned assets, joined in order, and the
 * model's tokens file and the library are both present. pinned() turns each pinned URL into a full
 * address on the release host. downloadMB adds up the pinned sizes.
 */
#include "voice_files.h"

#include <cmath>

#include "mt_files.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "voice_pins.h"

namespace zelvan {

namespace fs = std::filesystem;

VupaVoicePins VupaVoicePins::pinned() {
  VupaVoicePins pins{kVoicePins};
  // Each pinned URL is stored as a path only, and prefixing ZELVAN_RELEASE_HOST gives the full
  // address.
  for (VupaVoiceAsset &asset : pins.assets) asset.url = ZELVAN_RELEASE_HOST + asset.url;
  return pins;
}

namespace VupaVoiceFiles {

fs::path voiceDir() {
  if (auto root = environment("ZELVAN_VOICE_DIR")) return *root;
  return applicationSupport() / "zelvan" / "voice";
}

fs::path modelDir(const fs::path &voiceDir) {
  return voiceDir / "model";
}

fs::path libDir(const fs::path &voiceDir) {
  return voiceDir / "lib";
}

fs::path markerFile(const fs::path &voiceDir) {
  return voiceDir / "installed.txt";
}

std::string expectedMarker(const VupaVoicePins &pins) {
  std::string marker;
  // With digests "aa" then "bb" the marker is "aa\nbb\n". Changing a digest or the order of the
  // assets makes every existing installation count as not installed.
  for (const VupaVoiceAsset &asset : pins.assets) marker += asset.sha256 + "\n";
  return marker;
}

bool isInstalled(const fs::path &voiceDir, const VupaVoicePins &pins) {
  std::error_code error;
  // With the error_code overload, fs::exists returns false on an error instead of throwing, so an
  // unreadable folder counts as not installed.
  return readRegularFile(markerFile(voiceDir), kMaxMarkerBytes) == expectedMarker(pins) &&
         fs::exists(modelDir(voiceDir) / "tokens.txt", error) &&
         fs::exists(libDir(voiceDir) / kLibrary, error);
}

bool isInstalled() {
  return isInstalled(voiceDir(), VupaVoicePins::pinned());
}

std::int64_t downloadMB(const VupaVoicePins &pins) {
  std::int64_t bytes = 0;
  for (const VupaVoiceAsset &asset : pins.assets) bytes += asset.size;
  // Example: 53,400,000 plus 600,000 bytes is 54,000,000 bytes, which gives 54. A total of
  // 1,500,000 bytes gives 2.
  return std::llround(double(bytes) / 1e6);
}

}  // namespace VupaVoiceFiles
}  // namespace zelvan
