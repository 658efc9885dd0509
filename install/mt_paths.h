// Where the translation files live: the translation root and the manifest.
#pragma once

#include <filesystem>

namespace zelvan {

// ZELVAN_MT_DIR when set and not empty, else "zelvan/mt" in $XDG_DATA_HOME (default
// ~/.local/share).
std::filesystem::path mtRoot();
// ZELVAN_MT_MANIFEST when set and not empty, else "models.json" of the resource folder; empty
// when there is no resource folder.
std::filesystem::path mtManifestPath();

}  // namespace zelvan
