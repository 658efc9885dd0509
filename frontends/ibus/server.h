// zelvan --ibus: the engine process that ibus-daemon starts.
#pragma once

namespace zelvan {

// Prepares the settings and signals, loads the engine's word tables, connects to ibus-daemon,
// offers the engine factory under the component's bus name and runs the GLib main loop until the
// daemon goes away (0) or a SIGTERM arrives (exit 0). 1 when IBus cannot be reached or the name
// cannot be had.
int runIBusServer();

}  // namespace zelvan
