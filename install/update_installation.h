// The installation the running program belongs to, whether it may update itself, and the engine
// processes that run it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace zelvan {

struct UpdateInstallation {
  std::filesystem::path prefix;  // holds bin/zelvan and share/zelvan
  // True for an installation of the user's own (for example under ~/.local). A system one (the
  // Debian package, or a prefix the user cannot write) is the package manager's to update.
  bool perUser = false;
};

// The installation at the prefix, with its kind.
UpdateInstallation installationAt(const std::filesystem::path &prefix);
// The installation of the running program: the folder above its bin folder when share/zelvan is
// there; none for a program run from its build folder.
std::optional<UpdateInstallation> runningInstallation();

// Asks every process of this user that runs the program (also one whose file has just been
// replaced) to end, with SIGTERM; answers their ids. The engine saves its learned data on the
// way out and ibus-daemon starts the program again when it is next needed.
std::vector<pid_t> endProcessesOf(const std::filesystem::path &program);

}  // namespace zelvan
