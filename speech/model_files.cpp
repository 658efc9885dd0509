#include "speech/model_files.h"

#include <dirent.h>

#include <memory>

namespace zelvan::speech {
namespace {

std::optional<std::vector<std::string>> folderEntries(const std::string &dir) {
  std::unique_ptr<DIR, int (*)(DIR *)> handle(opendir(dir.c_str()), closedir);
  if (!handle) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent *entry = readdir(handle.get())) names.emplace_back(entry->d_name);
  return names;
}

}  // namespace

std::optional<std::string> pickModelFile(const std::vector<std::string> &names,
                                         std::string_view prefix) {
  constexpr std::string_view kSuffix = ".onnx";
  std::optional<std::string> best;
  for (const std::string &name : names) {
    const bool candidate = name.size() >= 5 && name.starts_with(prefix) && name.ends_with(kSuffix);
    if (candidate && (!best || name < *best)) best = name;
  }
  return best;
}

std::optional<ModelFiles> findModelFiles(const std::string &dir) {
  auto names = folderEntries(dir);
  if (!names) return std::nullopt;
  auto encoder = pickModelFile(*names, "encoder");
  auto decoder = pickModelFile(*names, "decoder");
  auto joiner = pickModelFile(*names, "joiner");
  if (!encoder || !decoder || !joiner) return std::nullopt;
  return ModelFiles{dir + "/" + *encoder, dir + "/" + *decoder, dir + "/" + *joiner,
                    dir + "/tokens.txt"};
}

}  // namespace zelvan::speech
