// The desktop notification that a new version is available: a freedesktop notification on the
// session bus, shown by the desktop's notification daemon.
#pragma once

#include <string>

namespace zelvan {

// Sends the notification; waits at most a few seconds for the bus and logs a failure. Call it
// off the main loop.
void announceOnDesktop(const std::string &title, const std::string &body);

}  // namespace zelvan
