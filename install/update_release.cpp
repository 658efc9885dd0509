/*
 * Checks a signed release description and compares its version with the running one.
 * evaluateRelease first verifies the Ed25519 signature over the exact bytes received, so nothing
 * is parsed before it verifies. It then reads this platform's entry, validates the version, digest
 * and archive address, and sets the status from UpdateVersion's ordering. The anonymous helpers
 * each read or check one value and turn anything unexpected into an empty or zero result.
 */
#include "install/update_release.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace zelvan {
namespace {

constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNotesLimit = 500;  // characters

// The 32 key bytes of a 44-character base64 text; none when it is anything else.
std::optional<std::vector<unsigned char>> decodeKey(std::string_view base64) {
  if (base64.size() != 44) return std::nullopt;
  std::vector<unsigned char> bytes(33);
  const int n =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char *>(base64.data()),
                      static_cast<int>(base64.size()));
  // A block of 44 characters decodes to 33 bytes, the last of them from the "=" padding.
  if (n != 33 || base64.back() != '=' || base64[42] == '=') return std::nullopt;
  // The zero byte produced by the single padding character is dropped; a second "=" at index 42,
  // refused above, would mean only 31 bytes were encoded.
  bytes.resize(kKeyBytes);
  return bytes;
}

// A SHA-256 digest written as 64 lowercase hex digits; uppercase is refused.
bool isDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool isArchiveAddress(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

std::string textMember(const nlohmann::json &object, const char *name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The archive size for display: 0 when absent, not a number or out of range.
std::int64_t sizeMember(const nlohmann::json &entry) {
  auto it = entry.find("size");
  if (it == entry.end() || !it->is_number()) return 0;
  const double value = it->get<double>();
  // 9.0e18 stays below the int64 maximum of about 9.22e18, so the cast is always defined.
  return value >= 0 && value < 9.0e18 ? static_cast<std::int64_t>(value) : 0;
}

// The first `limit` characters (not bytes) of UTF-8 text.
std::string firstCharacters(const std::string &text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Counts only bytes that start a UTF-8 character, skipping 10xxxxxx continuation bytes. With
    // limit 2, "aéb" reaches the b at index 3 with count 2 and returns "aé", whose é takes bytes 1
    // and 2.
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && count++ == limit) return text.substr(0, i);
  }
  return text;
}

}  // namespace

std::optional<UpdateVersion> UpdateVersion::parse(std::string_view text) {
  UpdateVersion version;
  std::size_t part = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view digits = text.substr(start, dot - start);
    // Rejects a fifth part, an empty part as in "1..2", and a part over six digits, which keeps
    // every part under a million and inside uint32.
    if (part == 4 || digits.empty() || digits.size() > 6) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      version.parts_[part] = version.parts_[part] * 10 + static_cast<std::uint32_t>(c - '0');
    }
    ++part;
    if (dot == text.size()) break;
    start = dot + 1;
  }
  // A single number such as "7" is not a version; "1.2.3" leaves the parts 1, 2, 3, 0.
  if (part < 2) return std::nullopt;
  return version;
}

UpdateResult updateError(std::string reason) {
  UpdateResult result;
  result.status = "error";
  result.error = std::move(reason);
  return result;
}

bool verifyReleaseSignature(std::string_view message, std::string_view signature,
                            std::string_view publicKeyBase64) {
  const auto key = decodeKey(publicKeyBase64);
  // The signature's exact length is checked here; EVP_DigestVerify then checks the whole message
  // in one pass, as Ed25519 requires.
  if (!key || signature.size() != kSignatureBytes) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()),
      EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  if (!pkey || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char *>(message.data()),
                          message.size()) == 1;
}

UpdateResult evaluateRelease(std::string_view latestJson, std::string_view signature,
                             std::string_view publicKeyBase64,
                             const std::optional<std::string> &runningVersion) {
  if (!verifyReleaseSignature(latestJson, signature, publicKeyBase64)) {
    return updateError("bad signature");
  }
  // Parses without exceptions; malformed JSON yields a discarded value that is no object and fails
  // the check below.
  const nlohmann::json root = nlohmann::json::parse(latestJson, nullptr, false);
  const bool hasEntry = root.is_object() && root.contains("files") && root["files"].is_object() &&
                        root["files"].contains(kUpdatePlatform) &&
                        root["files"][kUpdatePlatform].is_object();
  if (!hasEntry) return updateError(std::string("no ") + kUpdatePlatform + " in latest.json");
  const nlohmann::json &entry = root["files"][kUpdatePlatform];
  std::string version = textMember(entry, "version");
  // The entry's own version wins even when it is not text, which then fails to parse; the
  // top-level version is used only when the entry has none.
  if (!entry.contains("version")) version = textMember(root, "version");
  UpdateResult result;
  result.sha256 = textMember(entry, "sha256");
  result.url = textMember(entry, "url");
  const auto release = UpdateVersion::parse(version);
  if (!release || !isDigest(result.sha256) || !isArchiveAddress(result.url)) {
    return updateError("bad file entry");
  }
  const auto running = runningVersion ? UpdateVersion::parse(*runningVersion) : std::nullopt;
  if (!running) return updateError("no version in this build");
  result.notes = firstCharacters(textMember(root, "notes_vi"), kNotesLimit);
  // The defaulted three-way comparison orders the four padded parts left to right, so 1.10 is
  // newer than 1.9.
  result.status = *running < *release ? "new" : *running == *release ? "same" : "older";
  result.latest = version;
  if (result.status == "new") {
    result.size = sizeMember(entry);
  } else {
    // Only a "new" result carries an archive address and digest to install.
    result.url.clear();
    result.sha256.clear();
  }
  return result;
}

}  // namespace zelvan
