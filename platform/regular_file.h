// Reading files that come from outside the program (settings, manifests, markers, models, audio).
// Only a regular file is read, so that a FIFO or a device named in its place can neither block
// the reader nor feed it without end, and only up to a size limit that fits the kind of file, so
// that a huge file is refused before it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zelvan {

// Why a file could not be read.
struct FileProblem {
  enum class Kind { missing, notRegular, tooLarge, unreadable };
  Kind kind = Kind::unreadable;
  std::string reason;  // for messages: "not a regular file", "larger than 1048576 bytes", ...
};

// The contents of a regular file (a symbolic link to one counts) of at most maxBytes bytes.
// Otherwise none, and problem, when given, says why. Memory that cannot be had for the contents
// is an "unreadable" problem, never an exception.
std::optional<std::string> readRegularFile(const std::filesystem::path &path,
                                           std::uint64_t maxBytes, FileProblem *problem = nullptr);

// For a file that a library opens by its path: none when the path names a regular file of at
// most maxBytes bytes, else the problem.
std::optional<FileProblem> checkRegularFile(const std::filesystem::path &path,
                                            std::uint64_t maxBytes);

}  // namespace zelvan
