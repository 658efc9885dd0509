// What stands for the signature of an unpacked release: its top folder holds MANIFEST, the SHA-256
// digest of every file of the release with its path ("<digest>  <path>" lines, as sha256sum
// writes them), and MANIFEST.sig, the Ed25519 signature of MANIFEST made with the release key.
// A tree is the release only when the signature verifies, every listed file is there with its
// digest, and nothing else is there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelvan {

struct ReleaseFile {
  std::string path;  // relative to the tree, "/" between folders
  std::string sha256;
  bool operator==(const ReleaseFile &) const = default;
};

// The files of a MANIFEST text; none when a line is not a digest and a safe relative path (no
// "..", ".", empty or absolute part), a path is listed twice or names the MANIFEST files, or the
// text does not end with a line feed.
std::optional<std::vector<ReleaseFile>> parseReleaseManifest(std::string_view text);

// The release's files when the tree is exactly the signed release; else why not, for the log.
std::variant<std::vector<ReleaseFile>, std::string> verifyReleaseTree(
    const std::filesystem::path &tree, std::string_view publicKeyBase64);

// The version the tree's program prints with --version ("zelvan 1.2.0"); none when it does not
// run, fails or prints anything else.
std::optional<std::string> programVersion(const std::filesystem::path &program);

}  // namespace zelvan
