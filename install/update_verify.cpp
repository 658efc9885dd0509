/*
 * Checks an unpacked release tree against its signed MANIFEST and reads the version a program
 * prints. verifyReleaseTree verifies the signature before parsing the manifest, parses it before
 * walking the tree, and hashes files last, so no file is read through an unverified list.
 * programVersion runs the unpacked program with --version.
 */
#include "update_verify.h"

#include <set>

#include "file_digest.h"
#include "platform/child_process.h"
#include "platform/regular_file.h"
#include "update_release.h"

namespace zelvan {
namespace fs = std::filesystem;
namespace {

constexpr std::uint64_t kManifestLimit = 4u << 20;
constexpr std::uint64_t kSignatureBytes = 64;
constexpr const char *kManifest = "MANIFEST";
constexpr const char *kManifestSignature = "MANIFEST.sig";

bool isSafePath(std::string_view path) {
  // Refuses absolute paths, trailing slashes, control characters, backslashes and DEL. The loop
  // then refuses any empty, "." or ".." component, so "a//b" and "a/../b" fail and "bin/zelvan"
  // passes.
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return path != kManifest && path != kManifestSignature;
}

// Every folder above a listed file: the only folders a release may hold.
std::set<std::string> foldersOf(const std::vector<ReleaseFile> &files) {
  std::set<std::string> folders;
  for (const ReleaseFile &file : files)
    for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
         slash = file.path.find('/', slash + 1))
      folders.insert(file.path.substr(0, slash));
  return folders;
}

// Why the tree holds more or other than the listed files; none when it does not.
std::optional<std::string> unlisted(const fs::path &tree, const std::vector<ReleaseFile> &files) {
  std::set<std::string> listed{kManifest, kManifestSignature};
  for (const ReleaseFile &file : files) listed.insert(file.path);
  const std::set<std::string> folders = foldersOf(files);
  std::error_code error;
  for (fs::recursive_directory_iterator entry(tree, error), end; entry != end;
       entry.increment(error)) {
    if (error) break;
    const std::string name = entry->path().lexically_relative(tree).generic_string();
    // symlink_status, together with the iterator not following links by default, makes a symbolic
    // link count as an extra entry, even one to a folder; so does any folder that holds no listed
    // file.
    const fs::file_status status = entry->symlink_status(error);
    if (fs::is_directory(status) && folders.contains(name)) continue;
    if (!fs::is_regular_file(status) || !listed.contains(name)) return "extra entry " + name;
  }
  if (error) return "unreadable tree: " + error.message();
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<ReleaseFile>> parseReleaseManifest(std::string_view text) {
  // The final newline ensures that every find below succeeds.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  std::vector<ReleaseFile> files;
  std::set<std::string_view> seen;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Each line is 64 digest characters, two spaces and a path of at least one character, so at
    // least 67 long; a blank line fails here.
    if (line.size() < 67 || line.substr(64, 2) != "  ") return std::nullopt;
    const std::string_view digest = line.substr(0, 64), path = line.substr(66);
    // A path seen twice rejects the whole manifest; the views in seen point into text, which
    // outlives the set.
    if (!isSha256Hex(digest) || !isSafePath(path) || !seen.insert(path).second) return std::nullopt;
    files.push_back({std::string(path), std::string(digest)});
  }
  return files;
}

std::variant<std::vector<ReleaseFile>, std::string> verifyReleaseTree(
    const fs::path &tree, std::string_view publicKeyBase64) {
  FileProblem problem;
  const auto manifest = readRegularFile(tree / kManifest, kManifestLimit, &problem);
  if (!manifest) return std::string("MANIFEST: ") + problem.reason;
  const auto signature = readRegularFile(tree / kManifestSignature, kSignatureBytes, &problem);
  if (!signature) return std::string("MANIFEST.sig: ") + problem.reason;
  if (!verifyReleaseSignature(*manifest, *signature, publicKeyBase64))
    return std::string("MANIFEST.sig does not verify");
  auto files = parseReleaseManifest(*manifest);
  if (!files) return std::string("MANIFEST is malformed");
  if (auto extra = unlisted(tree, *files)) return *extra;
  for (const ReleaseFile &file : *files) {
    if (fileDigest(tree / file.path) != file.sha256) return file.path + " differs from MANIFEST";
  }
  return std::move(*files);
}

std::optional<std::string> programVersion(const fs::path &program) {
  if (checkRegularFile(program, std::uint64_t(1) << 30)) return std::nullopt;
  ChildProcess child({program.string(), "--version"});
  child.closeInput();
  const auto output = child.readRest(10s);
  // When reading the output fails within the 10-second limit, the child is terminated; otherwise
  // its exit status must be 0, waited for up to 2 seconds.
  const auto status = output ? child.exitStatus(2s) : child.terminate(1s);
  if (!output || status != 0) return std::nullopt;
  const std::string line = output->substr(0, output->find('\n'));
  if (!line.starts_with("zelvan ")) return std::nullopt;
  // A first line of "zelvan 1.4.2" yields "1.4.2".
  return line.substr(7);
}

}  // namespace zelvan
