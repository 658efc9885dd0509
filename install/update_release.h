// What the update server says about the newest release: latest.json, signed with the release key,
// checked and compared with the running version. Pure logic, no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// A release version: 2 to 4 parts of 1 to 6 ASCII digits, compared as 4 numbers padded with
// zeros (so 1.2 and 1.2.0 are equal).
class UpdateVersion {
 public:
  static std::optional<UpdateVersion> parse(std::string_view text);
  auto operator<=>(const UpdateVersion &) const = default;

 private:
  std::array<std::uint32_t, 4> parts_{};
};

// The entry of this platform in latest.json.
inline constexpr const char *kUpdatePlatform = "linux-x64";

// The outcome of one check.
struct UpdateResult {
  std::string status;  // "new", "same", "older" or "error"
  std::optional<std::string> latest;
  std::string notes;
  std::string error;
  // The archive to install, when the status is "new".
  std::string url;
  std::string sha256;
  std::int64_t size = 0;
  bool operator==(const UpdateResult &) const = default;
};

// A failed check: status "error" with the reason.
UpdateResult updateError(std::string reason);

// Checks the signature of latest.json (the exact bytes received) with the release's public key
// (32 bytes as 44 characters of base64), reads this platform's entry and compares its version
// with the running one (none when this build has no valid version).
UpdateResult evaluateRelease(std::string_view latestJson, std::string_view signature,
                             std::string_view publicKeyBase64,
                             const std::optional<std::string> &runningVersion);

// Whether the Ed25519 signature of the message verifies with the public key (base64 text).
bool verifyReleaseSignature(std::string_view message, std::string_view signature,
                            std::string_view publicKeyBase64);

}  // namespace zelvan
