/*
 * Finds the transducer model files in a folder and checks them before loading. findModelFiles
 * lists the folder and uses pickModelFile to choose, for each of encoder, decoder and joiner, the
 * byte-wise smallest matching ".onnx" name, adding tokens.txt without looking for it.
 * unusableModelFile then checks each chosen path as a regular file under a size limit, tolerating
 * only a missing tokens file.
 */
#include "speech/model_files.h"

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/regular_file.h"

namespace zelvan::speech {
namespace {

std::optional<std::vector<std::string>> folderEntries(const std::string &dir) {
  // closedir is the deleter, so the folder is closed on every return.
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
    // Equal names cannot displace each other, so among duplicates the first one is kept.
    if (candidate && (!best || name < *best)) best = name;
  }
  return best;
}

std::optional<std::string> unusableModelFile(const ModelFiles &files) {
  // 2 GiB for each ONNX model and 16 MiB for the tokens file.
  constexpr std::uint64_t kMaxModelBytes = std::uint64_t(2) << 30;  // the ONNX format's limit
  constexpr std::uint64_t kMaxTokensBytes = 16 << 20;
  const std::pair<const std::string *, std::uint64_t> checks[] = {{&files.encoder, kMaxModelBytes},
                                                                  {&files.decoder, kMaxModelBytes},
                                                                  {&files.joiner, kMaxModelBytes},
                                                                  {&files.tokens, kMaxTokensBytes}};
  for (const auto &[path, limit] : checks) {
    auto problem = checkRegularFile(*path, limit);
    // The entry is told apart by address: a missing tokens file passes, while a missing encoder,
    // decoder or joiner, or any other problem, is reported.
    if (problem && !(path == &files.tokens && problem->kind == FileProblem::Kind::missing)) {
      return "speech model file " + *path + ": " + problem->reason;
    }
  }
  return std::nullopt;
}

std::optional<ModelFiles> findModelFiles(const std::string &dir) {
  auto names = folderEntries(dir);
  if (!names) return std::nullopt;
  auto encoder = pickModelFile(*names, "encoder");
  auto decoder = pickModelFile(*names, "decoder");
  auto joiner = pickModelFile(*names, "joiner");
  // One missing model is enough to fail, without naming which, so the caller can only report the
  // files as missing.
  if (!encoder || !decoder || !joiner) return std::nullopt;
  return ModelFiles{dir + "/" + *encoder, dir + "/" + *decoder, dir + "/" + *joiner,
                    dir + "/tokens.txt"};
}

}  // namespace zelvan::speech
