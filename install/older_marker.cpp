// Older builds kept one "installed.txt" in the translation root listing every installed digest.
// It is converted once into the per-folder markers and then deleted.
#include <set>

#include "mt_files.h"
#include "platform/regular_file.h"

namespace zelvan {

namespace {

std::set<std::string> linesOf(std::string_view text) {
  std::set<std::string> lines;
  for (size_t at = 0; at <= text.size();) {
    size_t end = std::min(text.find('\n', at), text.size());
    lines.emplace(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace

void VupaMTFiles::convertOlderMarker() {
  const std::filesystem::path older = root_ / "installed.txt";
  std::optional<std::string> text = readRegularFile(older, kMaxMarkerBytes);
  if (!text) return;
  std::set<std::string> digests = linesOf(*text);
  std::error_code error;
  for (std::string_view pair : {"en-vi", "vi-en"}) {
    auto model = manifest_.find(std::string(pair));
    if (model == manifest_.end() || model->second.files.empty()) continue;
    bool listed = true;
    for (const VupaMTModelFile &file : model->second.files)
      listed = listed && digests.count(file.sha256);
    if (listed && std::filesystem::exists(pairFolder(pair) / "model.bin", error))
      writePairMarker(pair);
  }
  if (runtimeMarker() && digests.count(runtime_.sha256) &&
      std::filesystem::exists(libFolder() / runtime_.library, error))
    writeRuntimeMarker();
  std::filesystem::remove(older, error);
}

}  // namespace zelvan
