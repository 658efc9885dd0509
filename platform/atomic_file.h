// Files that are replaced in one step, so a reader sees the old contents or the new, never a
// mixture, and a crash in the middle leaves the old file in place.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// Writes the contents to a temporary file in the same folder (every write checked), flushes it
// to disk, gives it the mode and renames it over the path. Answers an error text, none on
// success; on failure the old file is untouched and no temporary file is left behind.
std::optional<std::string> writeFileAtomically(const std::filesystem::path &path,
                                               std::string_view contents, mode_t mode);

// Renames the file to "<name>.<label>-<UTC time>" (with a number added if that exists) in the
// same folder, answering the new path or none (errno set) when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path &path,
                                               std::string_view label = "corrupt");

}  // namespace zelvan
