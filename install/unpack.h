// Unpacking verified archives with the system's tools, run as child processes and waited for.
#pragma once

#include <filesystem>
#include <string>

namespace zelvan {

// Unpacks a ".tar.bz2" archive into the folder with /usr/bin/tar. True when tar ran and exited
// with status 0.
bool unpackTarBz2(const std::filesystem::path &archive, const std::filesystem::path &folder);

// Unpacks the members of a zip archive (a Python wheel) that match the pattern into the folder,
// without their folders, with /usr/bin/unzip. True when unzip ran and exited with status 0.
bool unpackZipMembers(const std::filesystem::path &archive, const std::string &pattern,
                      const std::filesystem::path &folder);

// Unpacks a whole zip archive (a release of the program) into the folder with /usr/bin/unzip. True
// when unzip ran and exited with status 0.
bool unpackZip(const std::filesystem::path &archive, const std::filesystem::path &folder);

}  // namespace zelvan
