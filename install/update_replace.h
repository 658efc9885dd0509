// Replacing the files of a per-user installation with those of a verified release, in three
// steps inside the installation's own file system: copy every new file to a staging folder (and
// check it there), keep a link to every old file, then rename the new files into place one by
// one. A failure at any step puts back every file already renamed, so the installed version
// stays whole; only the last step touches it, and each rename is one operation.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "update_verify.h"

namespace zelvan {

// Called before each file operation with its number (0, 1, ...); an error it answers fails that
// operation as if the system had. Tests fail every step in turn with it.
using ReplaceFault = std::function<std::error_code(std::size_t step)>;

// Replaces the files of the prefix with the tree's listed files. None on success, else the
// message for the user; the prefix then holds its old files.
std::optional<std::string> replaceInstallation(const std::filesystem::path &prefix,
                                               const std::filesystem::path &tree,
                                               const std::vector<ReleaseFile> &files,
                                               const ReplaceFault &fault = {});

// The folder of the prefix that the replacement works in; gone after every replacement.
std::filesystem::path replaceWorkFolder(const std::filesystem::path &prefix);

}  // namespace zelvan
