// The install root and the steps every installer shares: an owner-only root with its staging
// folder, items moved from staging into place, and markers written last, in one step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// Creates the root (and the folders above it that are missing) readable by the owner only, and
// sets that mode again on a root that already existed. None, or the message for the user.
std::optional<std::string> prepareRoot(const std::filesystem::path &root);
// Creates the staging folder "staging" in the root (owner only), emptied first when asked.
std::optional<std::string> prepareStaging(const std::filesystem::path &root, bool empty);
std::filesystem::path stagingFolder(const std::filesystem::path &root);

// Replaces whatever is at `target` with the staged item (a failure to remove the old one is
// left to the move to report). None, or the message for the user.
std::optional<std::string> placeItem(const std::filesystem::path &staged,
                                     const std::filesystem::path &target);
// Writes a marker atomically, owner only. None, or the message for the user.
std::optional<std::string> writeInstallMarker(const std::filesystem::path &file,
                                              std::string_view text);

// The bytes of every regular file under the path (the path itself when it is a file).
std::int64_t treeBytes(const std::filesystem::path &path);

}  // namespace zelvan
