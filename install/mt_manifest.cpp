#include "mt_manifest.h"

#include <new>
#include <nlohmann/json.hpp>

#include "platform/regular_file.h"

namespace zelvan {

namespace {

using nlohmann::json;

// Pair folders and file names become paths under the translation root, so only plain names are
// accepted: a pair "ab-cd" of lower-case letters, a file name without separators or "..".
bool isPairName(std::string_view name) {
  if (name.size() != 5 || name[2] != '-') return false;
  for (size_t i : {0, 1, 3, 4})
    if (name[i] < 'a' || name[i] > 'z') return false;
  return true;
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A count of bytes: a number from 0 to 2^53 (the whole numbers a JSON number holds exactly, far
// beyond any model), a fraction cut off. Checked before it is converted, so that a hostile
// value (1e30, -1) converts without overflow, and two of them still add up within 64 bits.
std::optional<int64_t> byteCount(const json &value) {
  constexpr double kMaxBytes = 9007199254740992.0;  // 2^53
  if (value.is_number_unsigned()) {
    auto count = value.get<uint64_t>();
    return count <= uint64_t(kMaxBytes) ? std::optional(int64_t(count)) : std::nullopt;
  }
  if (!value.is_number()) return std::nullopt;
  double count = value.get<double>();
  return count >= 0 && count <= kMaxBytes ? std::optional(int64_t(count)) : std::nullopt;
}

std::optional<VupaMTModelFile> parseFile(const json &file) {
  if (!file.is_object()) return std::nullopt;
  auto name = file.find("name"), sha = file.find("sha256"), size = file.find("size");
  if (name == file.end() || !name->is_string() || sha == file.end() || !sha->is_string() ||
      size == file.end())
    return std::nullopt;
  std::optional<int64_t> bytes = byteCount(*size);
  if (!bytes || !isPlainFileName(name->get_ref<const std::string &>())) return std::nullopt;
  return VupaMTModelFile{name->get<std::string>(), sha->get<std::string>(), *bytes};
}

std::optional<VupaMTModel> parseModel(const json &pair) {
  if (!pair.is_object()) return std::nullopt;
  auto commit = pair.find("commit"), files = pair.find("files"), bytes = pair.find("bytes");
  if (commit == pair.end() || !commit->is_string() || files == pair.end() || !files->is_array())
    return std::nullopt;
  VupaMTModel model{commit->get<std::string>(), 0, {}};
  if (bytes != pair.end()) model.bytes = byteCount(*bytes).value_or(0);
  for (const json &file : *files)
    if (auto parsed = parseFile(file)) model.files.push_back(std::move(*parsed));
  return model;
}

}  // namespace

VupaMTManifest parseManifest(std::string_view text) {
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return {};
  auto models = document.find("models");
  if (models == document.end() || !models->is_object()) return {};
  VupaMTManifest manifest;
  for (const auto &[pair, value] : models->items())
    if (auto model = parseModel(value); model && isPairName(pair)) manifest[pair] = *model;
  return manifest;
}

VupaMTManifest readManifest(const std::filesystem::path &file) {
  constexpr std::uint64_t kMaxManifestBytes = 4 << 20;  // the shipped one is a few kilobytes
  try {
    std::optional<std::string> text = readRegularFile(file, kMaxManifestBytes);
    return text ? parseManifest(*text) : VupaMTManifest{};
  } catch (const std::bad_alloc &) {  // no memory for the parsed document
    return {};
  }
}

}  // namespace zelvan
