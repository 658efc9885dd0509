// The accessibility tree over AT-SPI. One event listener, registered on first use, follows focus
// and selection changes on the accessibility bus; its events are dispatched by the GLib default
// main context, so they arrive on the main loop's thread like everything else.
#include <atspi/atspi.h>
#include <gio/gio.h>

#include <array>
#include <chrono>
#include <utility>

#include "platform/accessibility.h"

namespace zelvan {
namespace {

constexpr int kBusTimeoutMs = 250;
constexpr std::chrono::seconds kTrustKept{5};
// How many elements the search for the focused one visits before it gives up.
constexpr int kSearchLimit = 2000;

// Takes over one reference of the accessible.
AXElement adopt(AtspiAccessible *accessible) {
  if (!accessible) return {};
  return AXElement(std::shared_ptr<void>(accessible, [](void *a) { g_object_unref(a); }));
}

AtspiAccessible *raw(const AXElement &element) {
  return static_cast<AtspiAccessible *>(element.get());
}

bool hasState(AtspiAccessible *accessible, AtspiStateType state) {
  AtspiStateSet *states = atspi_accessible_get_state_set(accessible);
  const bool has = states && atspi_state_set_contains(states, state);
  if (states) g_object_unref(states);
  return has;
}

// The focused element below `root`, looked for depth first within the search limit.
AtspiAccessible *findFocused(AtspiAccessible *root, int &budget) {
  if (--budget < 0) return nullptr;
  if (hasState(root, ATSPI_STATE_FOCUSED))
    return static_cast<AtspiAccessible *>(g_object_ref(root));
  const int children = atspi_accessible_get_child_count(root, nullptr);
  for (int i = 0; i < children && budget >= 0; ++i) {
    AtspiAccessible *child = atspi_accessible_get_child_at_index(root, i, nullptr);
    if (!child) continue;
    AtspiAccessible *found = findFocused(child, budget);
    g_object_unref(child);
    if (found) return found;
  }
  return nullptr;
}

// The accessibility bus's switch that makes applications publish their trees.
std::optional<bool> busEnabled(GDBusConnection *session) {
  GVariant *reply = g_dbus_connection_call_sync(
      session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, nullptr);
  if (!reply) return std::nullopt;
  GVariant *value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool enabled =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  return enabled;
}

class AtspiBackend final : public AccessibilityBackend {
 public:
  bool trusted() override { return untrustedReason().empty(); }

  // Asked at every focus change while automatic translation is on: the answer is kept a few
  // seconds, so that a bus that does not answer costs one time limit now and then, not one per
  // focus change.
  std::string untrustedReason() override {
    const auto now = std::chrono::steady_clock::now();
    if (checked_ && now - *checked_ < kTrustKept) return reason_;
    reason_ = askBus();
    checked_ = now;
    return reason_;
  }

  void requestTrust() override {
    checked_.reset();
    GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!session) return;
    GVariant *reply = g_dbus_connection_call_sync(
        session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    g_object_unref(session);
  }

  // Focus events keep it current while an application is observed; otherwise it is looked for.
  AXElement focusedElement() override {
    if (!start()) return {};
    if (!listening_ || !focused_) focused_ = searchFocused();
    return focused_;
  }

  pid_t processOf(const AXElement &element) override {
    if (!element) return 0;
    return static_cast<pid_t>(atspi_accessible_get_process_id(raw(element), nullptr));
  }

  bool isPasswordField(const AXElement &element) override {
    return element && atspi_accessible_get_role(raw(element), nullptr) == ATSPI_ROLE_PASSWORD_TEXT;
  }

  std::optional<std::string> selectedText(const AXElement &element) override {
    return withSelection<std::string>(element, [](AtspiText *text, const AtspiRange &range) {
      gchar *chars = atspi_text_get_text(text, range.start_offset, range.end_offset, nullptr);
      std::optional<std::string> out;
      if (chars) out = chars;
      g_free(chars);
      return out;
    });
  }

  std::optional<Rect> selectionRect(const AXElement &element) override {
    return withSelection<Rect>(element, [](AtspiText *text, const AtspiRange &range) {
      AtspiRect *r = atspi_text_get_range_extents(text, range.start_offset, range.end_offset,
                                                  ATSPI_COORD_TYPE_SCREEN, nullptr);
      std::optional<Rect> out;
      if (r) out = Rect{double(r->x), double(r->y), double(r->width), double(r->height)};
      g_free(r);
      return out;
    });
  }

  bool observe(pid_t, Callback callback) override {
    if (!start() || !listen(true)) return false;
    callback_ = std::move(callback);
    return true;
  }

  // The bus stops sending events too, so that nothing is spent on other applications' focus and
  // selection changes while nothing is observed.
  void stopObserving() override {
    listen(false);
    callback_ = nullptr;
    watched_ = {};
  }

  bool watchSelection(const AXElement &element) override {
    watched_ = element;
    return started_ && element;
  }

  void unwatchSelection(const AXElement &element) override {
    if (watched_ == element) watched_ = {};
  }

 private:
  // Why the tree cannot be used now, asked of the session bus; empty when it can.
  std::string askBus() {
    GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!session) return "there is no session bus";
    const std::optional<bool> enabled = busEnabled(session);
    g_object_unref(session);
    if (!enabled) return "the accessibility bus does not answer";
    if (!*enabled) return "accessibility is turned off in the desktop's settings";
    return start() ? "" : "the accessibility bus cannot be reached";
  }

  // Connects to the bus and makes the listener, once.
  bool start() {
    if (started_ || failed_) return started_;
    const int init = atspi_init();
    failed_ = init != 0 && init != 1;
    if (!failed_) listener_ = atspi_event_listener_new(&AtspiBackend::onEvent, this, nullptr);
    started_ = !failed_;
    return started_;
  }

  // Registers the listener for the focus and selection events, or removes it.
  bool listen(bool on) {
    if (!started_ || listening_ == on) return listening_ == on;
    bool ok = true;
    for (const char *type : kEvents) {
      ok = (on ? atspi_event_listener_register(listener_, type, nullptr)
               : atspi_event_listener_deregister(listener_, type, nullptr)) &&
           ok;
    }
    listening_ = on && ok;
    if (!listening_) focused_ = {};
    return ok;
  }

  // The first selection of the element's text, given to `read`.
  template <class T, class Read>
  std::optional<T> withSelection(const AXElement &element, Read read) {
    if (!element) return std::nullopt;
    AtspiText *text = atspi_accessible_get_text_iface(raw(element));
    if (!text) return std::nullopt;
    std::optional<T> out;
    if (atspi_text_get_n_selections(text, nullptr) > 0) {
      AtspiRange *range = atspi_text_get_selection(text, 0, nullptr);
      if (range && range->end_offset > range->start_offset) out = read(text, *range);
      g_free(range);
    }
    g_object_unref(text);
    return out;
  }

  // Before the first focus event: the focused element of the active window of any application.
  static AXElement searchFocused() {
    AtspiAccessible *desktop = atspi_get_desktop(0);
    if (!desktop) return {};
    int budget = kSearchLimit;
    AtspiAccessible *found = nullptr;
    const int apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < apps && !found && budget > 0; ++i) {
      AtspiAccessible *app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (!app) continue;
      const int windows = atspi_accessible_get_child_count(app, nullptr);
      for (int w = 0; w < windows && !found; ++w) {
        AtspiAccessible *window = atspi_accessible_get_child_at_index(app, w, nullptr);
        if (window && hasState(window, ATSPI_STATE_ACTIVE)) found = findFocused(window, budget);
        if (window) g_object_unref(window);
      }
      g_object_unref(app);
    }
    g_object_unref(desktop);
    return adopt(found);
  }

  static void onEvent(AtspiEvent *event, void *data) {
    static_cast<AtspiBackend *>(data)->handle(*event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  void handle(const AtspiEvent &event) {
    const std::string_view type = event.type ? event.type : "";
    if (type.rfind("object:state-changed:focused", 0) == 0) {
      if (event.detail1 == 0 || !event.source) return;
      focused_ = adopt(static_cast<AtspiAccessible *>(g_object_ref(event.source)));
      if (Callback callback = callback_) callback(focused_, Notification::focusChanged);
    } else if (watched_ && event.source == raw(watched_) && callback_) {
      Callback callback = callback_;  // the callback may replace itself
      callback(watched_, Notification::selectionChanged);
    }
  }

  static constexpr std::array<const char *, 2> kEvents{"object:state-changed:focused",
                                                       "object:text-selection-changed"};
  std::optional<std::chrono::steady_clock::time_point> checked_;
  std::string reason_;
  bool started_ = false;
  bool failed_ = false;
  bool listening_ = false;
  AtspiEventListener *listener_ = nullptr;
  AXElement focused_;
  AXElement watched_;
  Callback callback_;
};

}  // namespace

Replaceable<AccessibilityBackend &()> &accessibilityBackend() {
  static AtspiBackend standard;
  static Replaceable<AccessibilityBackend &()> backend(
      []() -> AccessibilityBackend & { return standard; });
  return backend;
}

}  // namespace zelvan
