// zelvan --register: makes the IBus component known for the current user and enables the engine.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvan {

// The component description with the program and icon filled in (XML-escaped).
std::string componentDescription(std::string_view program, std::string_view icon);

// The line of the user's session environment that adds the user's component folder to the
// folders IBus reads (IBus reads only its system folder unless told otherwise).
std::string componentPathSetting(const std::filesystem::path &userFolder);

// Writes $XDG_DATA_HOME/ibus/component/zelvan.xml for this program and the session environment
// file that makes IBus read that folder, adds the engine to IBus's preload list (see preload.h),
// and restarts a running ibus-daemon that does not know the engine yet when the restarted daemon
// will read that folder; otherwise it says that a new login is needed. 0 when the component was
// registered (even if enabling failed, which is logged), 1 when it was not.
int registerWithIBus();

}  // namespace zelvan
