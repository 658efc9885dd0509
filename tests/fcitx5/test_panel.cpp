/*
 * Plays the KDE panel on the given bus. The constructor subscribes to the signals of fcitx5's
 * /kimpanel object and requests the panel's bus name. onSignal keeps the latest property list,
 * menu and aux text, and trigger sends a click back as a TriggerProperty signal. The recorded
 * values change only while the main context is dispatched, for instance through runUntil or
 * drainEvents.
 */
#include "test_panel.h"

#include "private_fcitx5.h"

namespace zelvan::test {
namespace {

constexpr const char *kPanelName = "org.kde.impanel";

// "/Fcitx/name:short text:icon:long text:type"; texts hold no colon here.
TestPanel::Entry entryOf(const std::string &property) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    std::size_t colon = property.find(':', at);
    fields.push_back(property.substr(at, colon - at));
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  fields.resize(5);
  // The prefix is stripped only when it stands at the very start.
  std::string name = fields[0].rfind("/Fcitx/", 0) == 0 ? fields[0].substr(7) : fields[0];
  return {name, fields[1], fields[4] == "menu"};
}

std::vector<TestPanel::Entry> entriesOf(GVariant *parameters) {
  std::vector<TestPanel::Entry> entries;
  GVariantIter *items = nullptr;
  // The parameters are a tuple holding one string array; "&s" borrows each string, and
  // g_variant_iter_loop releases it on the next pass.
  g_variant_get(parameters, "(as)", &items);
  const char *item = nullptr;
  while (g_variant_iter_loop(items, "&s", &item)) entries.push_back(entryOf(item));
  g_variant_iter_free(items);
  return entries;
}

}  // namespace

TestPanel::TestPanel(GDBusConnection *bus) : bus_(bus) {
  // A null sender matches signals from any connection; `this` is the user data, so the panel must
  // outlive the subscription, which the destructor removes.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, nullptr, "org.kde.kimpanel.inputmethod", nullptr, "/kimpanel", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
  GVariant *reply = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", kPanelName, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, nullptr);
  guint answer = 0;
  if (reply) g_variant_get(reply, "(u)", &answer), g_variant_unref(reply);
  // Any other reply, or a failed call that leaves answer at 0, keeps ok() false.
  owned_ = answer == 1;  // the primary owner
}

TestPanel::~TestPanel() {
  g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  drainEvents();
}

void TestPanel::onSignal(GDBusConnection *, const char *, const char *, const char *,
                         const char *signal, GVariant *parameters, gpointer data) {
  auto *self = static_cast<TestPanel *>(data);
  std::string name = signal;
  // Signals not handled here are ignored.
  if (name == "RegisterProperties") {
    self->properties_ = entriesOf(parameters);
  } else if (name == "ExecMenu") {
    self->menu_ = entriesOf(parameters);
  } else if (name == "UpdateAux") {
    const char *text = nullptr;
    // The second string is skipped by passing null for it.
    g_variant_get(parameters, "(&s&s)", &text, nullptr);
    self->aux_ = text;
  } else if (name == "ShowAux") {
    gboolean shown = FALSE;
    g_variant_get(parameters, "(b)", &shown);
    self->auxShown_ = shown == TRUE;
  }
}

void TestPanel::trigger(const std::string &name) {
  // Sent with no destination, as a broadcast, and flushed so it leaves before the test starts
  // waiting for fcitx5's answer.
  g_dbus_connection_emit_signal(bus_, nullptr, "/org/kde/impanel", "org.kde.impanel",
                                "TriggerProperty", g_variant_new("(s)", ("/Fcitx/" + name).c_str()),
                                nullptr);
  g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

// The first entry with that text wins; the pointer stays valid only until the next ExecMenu
// replaces menu_.
const TestPanel::Entry *TestPanel::menuEntry(const std::string &text) const {
  for (const Entry &e : menu_) {
    if (e.text == text) return &e;
  }
  return nullptr;
}

}  // namespace zelvan::test
