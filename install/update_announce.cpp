/*
 * Sends one desktop notification over the session bus with a blocking Notify call, and logs
 * instead of failing when the bus or the notification daemon does not answer. The small deleters
 * hand GLib's error, object and variant references to unique_ptr, so each early return frees them.
 */
#include "update_announce.h"

#include <gio/gio.h>

#include <memory>

#include "platform/log.h"

namespace zelvan {
namespace {

constexpr int kBusWaitMs = 5000;

struct ErrorFree {
  void operator()(GError *error) const { g_error_free(error); }
};
struct ObjectUnref {
  void operator()(void *object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant *value) const { g_variant_unref(value); }
};

}  // namespace

void announceOnDesktop(const std::string &title, const std::string &body) {
  GError *raw = nullptr;
  std::unique_ptr<GDBusConnection, ObjectUnref> bus(
      g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  std::unique_ptr<GError, ErrorFree> error(raw);
  if (!bus) {
    logLine(std::string("update: no session bus for the notification: ") + error->message);
    return;
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("zelvan-settings"));
  // Notify's arguments in order: application name, 0 so that no earlier notification is replaced,
  // icon name, title, body, an empty action list, the hints, and -1 to leave the display time to
  // the daemon.
  GVariant *arguments = g_variant_new("(susssasa{sv}i)", "zelvan", 0u, "zelvan", title.c_str(),
                                      body.c_str(), nullptr, &hints, -1);
  raw = nullptr;
  std::unique_ptr<GVariant, VariantUnref> reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "Notify", arguments, G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, kBusWaitMs, nullptr, &raw));
  error.reset(raw);
  if (!reply) logLine(std::string("update: the notification was not shown: ") + error->message);
}

}  // namespace zelvan
