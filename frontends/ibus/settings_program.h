// Starting the settings program from the input menu.
#pragma once

namespace zelvan {

// Starts zelvan-settings from the folder of this program; when it is not installed there (or
// cannot start), says so in the log.
void openSettingsProgram();

}  // namespace zelvan
