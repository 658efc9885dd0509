// Whole-file reads and atomic writes of small text files (markers, manifests).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file's bytes, or none when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path &file);

// Writes through a temporary file in the same folder, flushed and renamed over the target, so a
// reader sees either the old or the new content. False when any step fails.
bool writeTextFileAtomically(const std::filesystem::path &file, std::string_view text);
