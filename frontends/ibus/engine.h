// The IBus engine type of zelvan. ibus-daemon asks the factory for one engine object per input
// context; each owns one input controller (and so one typing session) and adapts the context's
// calls to it.
#pragma once

#include <ibus.h>

namespace zelvan {

// The engine name of the component description.
inline constexpr const char *EngineName = "zelvan";

GType zelvanEngineType();
// An engine object that ibus-daemon tells which input context and client program gain the focus.
IBusEngine *createZelvanEngine(GDBusConnection *connection, const char *name);

}  // namespace zelvan
