// Starting the settings program from the input menu.
#pragma once

namespace zelvan {

// Starts the installed zelvan-settings (fcitx5, not Zelvan, is the executable of the process);
// when it is not installed, says so in the log.
void openSettingsInstalled();

}  // namespace zelvan
