// SHA-256 digests of files, as the pins and install markers write them: 64 lower-case
// hexadecimal characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// Files are hashed in chunks of this size; memory stays at one chunk whatever the file's size.
inline constexpr std::size_t kDigestChunk = 1 << 20;

// Whether the text is a digest as pins and markers write it.
bool isSha256Hex(std::string_view text);

// The SHA-256 digest of the file's contents; none when it cannot be opened or read.
std::optional<std::string> fileDigest(const std::filesystem::path &file);

}  // namespace zelvan
