// Where the program keeps its files on Linux.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvan {

// The environment variable's value; an empty variable counts as unset.
std::optional<std::string> environment(const char *name);

// The user's home folder: $HOME, else the password database. Empty when neither knows it.
std::filesystem::path homeDirectory();
// $XDG_CONFIG_HOME, default ~/.config. Relative values are ignored, as the XDG rules require.
std::filesystem::path configHome();
// $XDG_DATA_HOME, default ~/.local/share: what the program calls Application Support.
std::filesystem::path applicationSupport();
// The folder of the running executable, from /proc/self/exe; empty when unreadable.
std::filesystem::path executableDirectory();

}  // namespace zelvan
