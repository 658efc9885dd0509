// What the client's toolkit does with a preedit when it resets (a click, a focus change inside
// the application) or loses the focus, and with a key the engine forwards, and so how the engine
// treats it. ibus-daemon names the client when the engine gains the focus ("gtk3-im:mousepad",
// "QIBusInputContext"), but not when it moves the engine on from its placeholder context
// ("fake"): then the client's capabilities tell the toolkits apart.
#pragma once

#include <ibus.h>

#include <string_view>

namespace zelvan {

struct ClientHandling {
  // What ibus-daemon does with the visible preedit on a reset or a focus out: commit it (unless
  // the client says it commits it itself) or clear it.
  IBusPreeditFocusMode mode = IBUS_ENGINE_PREEDIT_COMMIT;
  // The client drops a visible preedit when its window loses the focus, and every commit that
  // comes after: the engine keeps the word and commits it when the client has the focus again.
  bool dropsPreeditWithWindow = false;
  // The client acts on a key event the engine forwards.
  bool takesForwardedKeys = true;
  bool operator==(const ClientHandling &) const = default;
};

// client: the name ibus-daemon gave, "" when it gave none or named its placeholder.
ClientHandling clientHandlingFor(std::string_view client, guint capabilities);

}  // namespace zelvan
