// Starting the settings program from the input menu.
#pragma once

namespace zelvan {

// Starts the installed zelvan-settings; when it is not installed, says so in the log.
void openSettingsProgram();

}  // namespace zelvan
