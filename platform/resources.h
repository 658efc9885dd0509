// Where the program's resources (the engine's "data" folder, the translation manifest
// "models.json") are: installed under the install prefix's share/zelvan, or, for a program run
// from its build folder, in the source tree. Every program finds them by this one rule.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace zelvan {

// The folders that may hold the resources, in order: share/zelvan beside the executable's
// bin folder (an installed copy, wherever it was moved), the configured install folder, the
// source tree the program was built from.
std::vector<std::filesystem::path> resourceCandidates();

// The first candidate that holds a "data" folder; none when no candidate does.
std::optional<std::filesystem::path> resourceFolder(
    const std::vector<std::filesystem::path> &candidates = resourceCandidates());

// The file of that name in the resource folder; none when no resource folder is found.
std::optional<std::filesystem::path> resourceFile(const std::filesystem::path &name);

}  // namespace zelvan
