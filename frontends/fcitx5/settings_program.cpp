#include "frontends/fcitx5/settings_program.h"

#include <fcitx-utils/misc.h>

#include <filesystem>
#include <string>

#include "platform/log.h"

namespace zelvan {

// fcitx5 is the executable of this process, so the settings program is looked for where this
// build installs its programs rather than beside the executable.
void openSettingsInstalled() {
  std::filesystem::path program = ZELVAN_SETTINGS_PROGRAM;
  std::error_code error;
  if (!std::filesystem::is_regular_file(program, error)) {
    logLine("no settings program is installed (" + program.string() + ")");
    return;
  }
  fcitx::startProcess({program.string()});
}

}  // namespace zelvan
