// The speech files on disk: the speech library and the Vietnamese model, each unpacked from a
// pinned ".tar.bz2" archive into the voice folder, and the marker that says which archives the
// installation came from.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zelvan {

// One downloadable archive and where its content goes.
struct VupaVoiceAsset {
  std::string url;     // path on the release download host (a full URL once resolved)
  std::string sha256;  // pinned digest of the archive
  std::int64_t size = 0;
  std::string top;   // the archive's top-level folder
  std::string sub;   // the folder of `top` that is installed; empty for all of it
  std::string dest;  // folder in the voice folder that receives it
};

// The two assets in the order of download and of the marker: the model, then the library.
struct VupaVoicePins {
  std::array<VupaVoiceAsset, 2> assets;
  // The pins this build was made with, their URLs on the configured release host.
  static VupaVoicePins pinned();
};

namespace VupaVoiceFiles {

// The library file the speech helper opens in "lib".
inline constexpr const char *kLibrary = "libsherpa-onnx-c-api.so";

// ZELVAN_VOICE_DIR when set and not empty, else "zelvan/voice" in $XDG_DATA_HOME.
std::filesystem::path voiceDir();
std::filesystem::path modelDir(const std::filesystem::path &voiceDir);
std::filesystem::path libDir(const std::filesystem::path &voiceDir);
std::filesystem::path markerFile(const std::filesystem::path &voiceDir);

// Each asset's digest followed by a line feed, model first.
std::string expectedMarker(const VupaVoicePins &pins);
// The marker matches the pins exactly, the model has its "tokens.txt" and "lib" its library.
bool isInstalled(const std::filesystem::path &voiceDir, const VupaVoicePins &pins);
// The same for this build's pins in the user's voice folder.
bool isInstalled();
// The size of both archives in megabytes, rounded half away from zero.
std::int64_t downloadMB(const VupaVoicePins &pins);

}  // namespace VupaVoiceFiles
}  // namespace zelvan
