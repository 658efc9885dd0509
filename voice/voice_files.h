// The files voice typing needs beside the program: the sherpa-onnx library and the Vietnamese
// speech model, in the voice folder, with a marker that says a complete installation of the
// pinned archives is there.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zelvan {

// One downloaded archive and where its contents go.
struct VupaVoiceAsset {
  std::string url;     // download address of the .tar.bz2 archive
  std::string sha256;  // pinned digest of the archive
  std::uint64_t size;  // archive size in bytes
  std::string top;     // the archive's top-level folder
  std::string sub;     // the sub-folder of top that is installed; "" for all of top
  std::string dest;    // the folder inside the voice folder that receives it
};

namespace VupaVoiceFiles {

// The model, then the library: the order of download and of the marker.
const std::array<VupaVoiceAsset, 2> &pins();

// ZELVAN_VOICE_DIR when set, else "zelvan/voice" in the user's data folder.
std::filesystem::path voiceDir();
std::filesystem::path libDir();      // voiceDir/lib
std::filesystem::path modelDir();    // voiceDir/model
std::filesystem::path markerPath();  // voiceDir/installed.txt
// Each pinned digest followed by a line feed, model first.
std::string expectedMarker();
// The marker reads exactly as expected, the model has tokens.txt and the library folder the
// speech library.
bool isInstalled();
// The archives' total size in megabytes, rounded half away from zero.
int downloadMB();

}  // namespace VupaVoiceFiles
}  // namespace zelvan
