/*
 * Exports a small session-bus control interface whose methods report or clear the count of learned
 * entries and stop the translation helper. The constructor parses the interface description and
 * asks for the bus name; busAcquired registers the object and keeps the connection, and the
 * destructor undoes both. Each call is answered asynchronously: methodCall asks the bus daemon for
 * the caller's Unix user, callerKnown compares it with this process's uid, and serve runs the
 * method only on a match, with every other caller getting AccessDenied.
 */
#include "frontends/ibus/control_bus.h"

#include <gio/gio.h>
#include <unistd.h>

#include "host/learn.h"
#include "platform/log.h"
#include "translate/translation_service.h"

namespace zelvan {
namespace {

// LearnedCount and ClearLearned both answer with the count as a single int; StopTranslation
// answers with nothing.
std::string introspection() {
  return "<node><interface name='" + controlInterfaceName() +
         "'>"
         "<method name='LearnedCount'><arg type='i' name='count' direction='out'/></method>"
         "<method name='ClearLearned'><arg type='i' name='count' direction='out'/></method>"
         "<method name='StopTranslation'/>"
         "</interface></node>";
}

// Runs the method once the bus has said which user the caller runs as.
void serve(GDBusMethodInvocation *invocation) {
  std::string method = g_dbus_method_invocation_get_method_name(invocation);
  if (method == "StopTranslation") {
    // A language is being removed by the settings program: the helper must not keep its models.
    VupaTranslate::shared().stopHelper();
    // A null value gives the empty reply that a method without out arguments expects.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  // ClearLearned clears before the shared reply, so it reports the count after clearing;
  // LearnedCount falls straight through to the same reply.
  if (method == "ClearLearned") VupaLearn::clear();
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", VupaLearn::count()));
}

void callerKnown(GObject *source, GAsyncResult *result, gpointer data) {
  auto *invocation = static_cast<GDBusMethodInvocation *>(data);
  GError *error = nullptr;
  GVariant *reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  // uid stays 0 when the lookup failed, but the check below also requires a reply, so a failed
  // lookup is denied even when this process runs as root.
  guint32 uid = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &uid);
    g_variant_unref(reply);
  } else {
    g_error_free(error);
  }
  // Every invocation is answered on exactly one branch, either served or refused.
  if (reply && uid == getuid()) {
    serve(invocation);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation,
                                               "org.freedesktop.DBus.Error.AccessDenied",
                                               "only the user running zelvan may call this");
  }
}

// Every call first asks the bus daemon for the caller's user: another user's program on a shared
// bus must neither read nor clear what this user typed.
void methodCall(GDBusConnection *connection, const gchar *sender, const gchar *, const gchar *,
                const gchar *, GVariant *, GDBusMethodInvocation *invocation, gpointer) {
  // The invocation rides along as user data and is completed in callerKnown; a timeout of -1 uses
  // the connection's default.
  g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "GetConnectionUnixUser",
                         g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, callerKnown, invocation);
}

}  // namespace

struct VupaControlBus::State {
  GDBusNodeInfo *node = nullptr;
  GDBusConnection *connection = nullptr;
  guint registration = 0;
  guint owner = 0;

  static void busAcquired(GDBusConnection *connection, const gchar *, gpointer data) {
    auto *state = static_cast<State *>(data);
    // Only method calls are handled; the interface has no properties to get or set.
    static const GDBusInterfaceVTable vtable = {methodCall, nullptr, nullptr, {}};
    GError *error = nullptr;
    // The parsed description holds a single interface, the control interface.
    state->registration = g_dbus_connection_register_object(connection, controlObjectPath().c_str(),
                                                            state->node->interfaces[0], &vtable,
                                                            nullptr, nullptr, &error);
    if (!state->registration) {
      logLine(std::string("cannot export the control interface: ") + error->message);
      g_error_free(error);
      return;
    }
    // The connection is kept only after registration succeeds, so the destructor unregisters only
    // an object that was registered.
    state->connection = G_DBUS_CONNECTION(g_object_ref(connection));
  }
  static void nameLost(GDBusConnection *connection, const gchar *name, gpointer) {
    // A null connection means no session bus could be reached; otherwise another connection holds
    // the name.
    logLine(connection ? std::string("the session bus name ") + name + " is owned elsewhere"
                       : std::string("no session bus: the settings window cannot reach zelvan"));
  }
};

VupaControlBus::VupaControlBus() : state_(std::make_unique<State>()) {
  GError *error = nullptr;
  state_->node = g_dbus_node_info_new_for_xml(introspection().c_str(), &error);
  if (!state_->node) {
    logLine(std::string("control interface description: ") + error->message);
    g_error_free(error);
    return;
  }
  // state_.get() is the user data for both callbacks; owner stays 0 when parsing failed, so the
  // destructor skips unowning.
  state_->owner =
      g_bus_own_name(G_BUS_TYPE_SESSION, controlBusName().c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                     State::busAcquired, nullptr, State::nameLost, state_.get(), nullptr);
}

VupaControlBus::~VupaControlBus() {
  // The name is given up before the object is unregistered and the connection and interface
  // description are released.
  if (state_->owner) g_bus_unown_name(state_->owner);
  if (state_->connection) {
    g_dbus_connection_unregister_object(state_->connection, state_->registration);
    g_object_unref(state_->connection);
  }
  if (state_->node) g_dbus_node_info_unref(state_->node);
}

}  // namespace zelvan
