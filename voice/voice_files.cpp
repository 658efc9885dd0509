/*
 * Locates the voice install and decides whether it is complete. The files live under
 * ZELVAN_VOICE_DIR or else the application-support directory. An install counts only when the
 * marker holds exactly one line per pinned digest, in the order of pins, and both the model's
 * tokens file and the runtime library exist. Changing a pin therefore makes every earlier install
 * count as missing.
 */
#include "voice/voice_files.h"

#include <cmath>
#include <optional>

#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zelvan::VupaVoiceFiles {
namespace {

constexpr const char *kLibraryFile = "libsherpa-onnx-c-api.so";
// A marker holds two digests; anything much longer is not one.
constexpr std::uint64_t kMaxMarkerBytes = 4096;

bool isFile(const std::filesystem::path &path) {
  std::error_code error;
  // The error_code overload turns an unreadable path into false instead of an exception.
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

const std::array<VupaVoiceAsset, 2> &pins() {
  static const std::array<VupaVoiceAsset, 2> assets{{
      {ZELVAN_VOICE_DOWNLOAD_HOST "/k2-fsa/sherpa-onnx/releases/download/asr-models/"
                                  "sherpa-onnx-zipformer-vi-30M-int8-2026-02-09.tar.bz2",
       ZELVAN_VOICE_MODEL_SHA256, 26'442'384, "sherpa-onnx-zipformer-vi-30M-int8-2026-02-09", "",
       "model"},
      {ZELVAN_VOICE_DOWNLOAD_HOST "/k2-fsa/sherpa-onnx/releases/download/v2.0.3/"
                                  "sherpa-onnx-v2.0.3-linux-x64-shared-no-tts-lib.tar.bz2",
       ZELVAN_VOICE_LIB_SHA256, ZELVAN_VOICE_LIB_SIZE,
       "sherpa-onnx-v2.0.3-linux-x64-shared-no-tts-lib", "lib", "lib"},
  }};
  return assets;
}

std::filesystem::path voiceDir() {
  if (auto dir = environment("ZELVAN_VOICE_DIR")) return *dir;
  return applicationSupport() / "zelvan" / "voice";
}

std::filesystem::path libDir() {
  return voiceDir() / "lib";
}

std::filesystem::path modelDir() {
  return voiceDir() / "model";
}

std::filesystem::path markerPath() {
  return voiceDir() / "installed.txt";
}

std::string expectedMarker() {
  std::string marker;
  // Each digest is followed by a newline with no other text, so the marker must match byte for
  // byte.
  for (const VupaVoiceAsset &asset : pins()) marker += asset.sha256 + "\n";
  return marker;
}

bool isInstalled() {
  std::optional<std::string> marker = readRegularFile(markerPath(), kMaxMarkerBytes);
  return marker && *marker == expectedMarker() && isFile(modelDir() / "tokens.txt") &&
         isFile(libDir() / kLibraryFile);
}

int downloadMB() {
  std::uint64_t total = 0;
  for (const VupaVoiceAsset &asset : pins()) total += asset.size;
  // Rounded to the nearest decimal megabyte; for example, the 26,442,384-byte model alone would
  // give 26.
  return static_cast<int>(std::lround(static_cast<double>(total) / 1'000'000));
}

}  // namespace zelvan::VupaVoiceFiles
