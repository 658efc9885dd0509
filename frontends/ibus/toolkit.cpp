#include "frontends/ibus/toolkit.h"

namespace zelvan {
namespace {

// Qt's IBus input context plugin, in Qt 5 and Qt 6: its name, and the capabilities it alone
// gives (IBus's GTK modules add IBUS_CAP_SYNC_PROCESS_KEY, XIM gives no surrounding text).
constexpr std::string_view kQtClient = "QIBusInputContext";
constexpr guint kQtCapabilities =
    IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_SURROUNDING_TEXT;

bool isQt(std::string_view client, guint capabilities) {
  return client.empty() ? capabilities == kQtCapabilities : client == kQtClient;
}

}  // namespace

ClientHandling clientHandlingFor(std::string_view client, guint capabilities) {
  if (isQt(client, capabilities)) {
    // Qt commits its own copy of the preedit on a click, on a focus change between its widgets
    // and when its window is deactivated, then resets the input context; it does not tell the
    // daemon so (no ClientCommitPreedit), and a daemon in commit mode would commit the word a
    // second time on that reset, where the caret has gone. So the daemon clears. When the window
    // loses the focus, Qt has no focus object any more by the time it commits: its copy and
    // every later commit are dropped, so the engine keeps the word for the window's return.
    // Qt 6.4 ignores forwarded keys: a key after a word goes back to Qt as not handled, behind
    // the commit, which Qt applies first unless it waits for the answer (IBUS_ENABLE_SYNC_MODE).
    return {IBUS_ENGINE_PREEDIT_CLEAR, true, false};
  }
  // Commit mode for everyone else. IBus's GTK input modules ("gtk-im", "gtk3-im", "gtk4-im",
  // then ":" and the program's name; browsers type through them too) say that they commit the
  // preedit themselves (ClientCommitPreedit) and do so on a focus out, also to another
  // application, and GTK 3's on the click that resets, so the daemon stays out of it. GTK 4's
  // (IBus 1.5.27) only drops the preedit on a click's reset; the engine cannot make up for it:
  // the caret has moved by the time it hears of the reset, and its commit would land there. For
  // XIM programs and other clients the daemon commits a visible preedit on a reset and a focus
  // out, so that a word is never lost.
  return {};
}

}  // namespace zelvan
