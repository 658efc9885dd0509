// The manifest of translation models (models.json): for each language pair, the revision of its
// model repository, its size for display and its files with their pinned digests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan {

struct VupaMTModelFile {
  std::string name;    // file name inside the pair folder
  std::string sha256;  // expected digest, 64 lower-case hexadecimal characters
  int64_t size = 0;    // bytes
  bool operator==(const VupaMTModelFile &) const = default;
};

// One language pair of the manifest.
struct VupaMTModel {
  std::string commit;  // revision of the pair's model repository
  int64_t bytes = 0;   // total size for display; 0 when the manifest gives none
  std::vector<VupaMTModelFile> files;
  bool operator==(const VupaMTModel &) const = default;
};

// Pair name ("en-vi") to its model.
using VupaMTManifest = std::map<std::string, VupaMTModel>;

// The pairs of a manifest document. Malformed pairs and files are left out (a size that is no
// count of bytes from 0 to 2^53 counts as missing); a document that is not valid JSON, or not of
// this shape, gives an empty manifest.
VupaMTManifest parseManifest(std::string_view text);
// The manifest in a file; empty when it cannot be read, is no regular file or is larger than
// 4 MiB.
VupaMTManifest readManifest(const std::filesystem::path &file);

}  // namespace zelvan
