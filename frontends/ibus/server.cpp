/*
 * Connects to ibus-daemon, sets up a factory that builds an engine for each create-engine request,
 * claims the component's bus name and then runs a GLib main loop until the bus reports a
 * disconnect. Any failure before the loop logs a line and returns 1 without running it. The
 * factory and its handler are set up before the name is requested, and learned data is saved once
 * the loop returns.
 */
#include "frontends/ibus/server.h"

#include <ibus.h>

#include <string>

#include "frontends/ibus/control_bus.h"
#include "frontends/ibus/engine.h"
#include "host/learn.h"
#include "host/startup.h"
#include "platform/log.h"

namespace zelvan {
namespace {

// Handler for the bus's disconnected signal; the loop arrives as the user data given when it was
// connected.
void quitLoop(IBusBus *, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop *>(loop));
}

// Each engine is built on the factory's own connection, under the name the daemon asked for.
IBusEngine *createEngine(IBusFactory *factory, const gchar *name, gpointer) {
  return createZelvanEngine(ibus_service_get_connection(IBUS_SERVICE(factory)), name);
}

bool offerEngine(IBusBus *bus) {
  IBusFactory *factory = ibus_factory_new(ibus_bus_get_connection(bus));
  ibus_factory_add_engine(factory, EngineName, zelvanEngineType());
  g_signal_connect(factory, "create-engine", G_CALLBACK(createEngine), nullptr);
  // Only primary ownership counts as success; any other reply makes the server exit with 1.
  return ibus_bus_request_name(bus, ZELVAN_IBUS_BUS_NAME, 0) ==
         IBUS_BUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

}  // namespace

int runIBusServer() {
  VupaStartup::prepare();
  ibus_init();
  IBusBus *bus = ibus_bus_new();
  if (!ibus_bus_is_connected(bus)) {
    logLine("cannot connect to ibus-daemon");
    return 1;
  }
  if (!offerEngine(bus)) {
    logLine(std::string("IBusFactory(name: ") + ZELVAN_IBUS_BUS_NAME + ") failed");
    return 1;
  }
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect(bus, "disconnected", G_CALLBACK(quitLoop), loop);
  VupaStartup::Termination termination;
  VupaControlBus control;
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  // The daemon went away: keep what was learned since the last periodic save.
  VupaLearn::saveNow();
  return 0;
}

}  // namespace zelvan
