#include "frontends/ibus/engine.h"

#include <string>

#include "frontends/ibus/keys.h"
#include "frontends/ibus/properties.h"
#include "frontends/ibus/settings_program.h"
#include "frontends/ibus/text_client.h"
#include "frontends/ibus/toolkit.h"
#include "host/controller.h"
#include "platform/app_id.h"
#include "platform/notification_center.h"

namespace zelvan {
namespace {

struct EngineState {
  explicit EngineState(IBusEngine *engine) : client(engine), controller(openSettingsProgram) {}
  IBusTextClient client;
  VupaInputController controller;
  // The surrounding text ibus-daemon passed on last, "" at 0 before any: the daemon passes on
  // changes only, so the text of an empty field never arrives.
  std::string sentText;
  guint sentCursor = 0;
  guint sentAnchor = 0;
  // Whether the client ever sent its text: Chromium asks for it to be requested, but sends none.
  bool clientSentText = false;
  bool active = false;                   // between focus in and focus out
  bool askedForSurroundingText = false;  // since focus in
  // The input context that has (or last had) the focus as ibus-daemon named it, its client
  // program ("" when unnamed) and how that client's toolkit is treated.
  std::string context;
  std::string clientName;
  ClientHandling handling;
  // A word its toolkit dropped with the window's focus, for the input context that had it.
  std::string keptContext;
  std::string keptWord;
  guint propertiesTimer = 0;  // a registration of the menu waits for the first keys
  NotificationCenter::Token settingsObserver;
};

struct ZelvanEngine {
  IBusEngine parent;
  EngineState *state;
};

struct ZelvanEngineClass {
  IBusEngineClass parent;
};

G_DEFINE_TYPE(ZelvanEngine, zelvan_engine, IBUS_TYPE_ENGINE)

ZelvanEngine *self(IBusEngine *engine) {
  return reinterpret_cast<ZelvanEngine *>(engine);
}
EngineState &stateOf(IBusEngine *engine) {
  return *self(engine)->state;
}

// What ibus_engine_register_properties sends, with the list serialised only when it changed.
void registerProperties(IBusEngine *engine) {
  GVariant *list = serializedPropList(propertiesOf(stateOf(engine).controller.menu()));
  ibus_service_emit_signal(IBUS_SERVICE(engine), nullptr, IBUS_INTERFACE_ENGINE,
                           "RegisterProperties", g_variant_new("(v)", list), nullptr);
}

gboolean registerPropertiesLater(gpointer engine) {
  EngineState &s = stateOf(IBUS_ENGINE(engine));
  s.propertiesTimer = 0;
  if (s.active) registerProperties(IBUS_ENGINE(engine));
  return G_SOURCE_REMOVE;
}

// The panel shows the menu of the engine that gained the focus. Building and sending it costs
// ibus-daemon and this process together about as much as a millisecond of keys, and a user who
// focuses a field often starts typing at once: the menu goes out a moment later, when the first
// keys are through, and once for every focus change that comes before that.
constexpr guint kMenuDelayMs = 250;

void registerPropertiesSoon(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  if (s.propertiesTimer) return;
  s.propertiesTimer =
      g_timeout_add_full(G_PRIORITY_LOW, kMenuDelayMs, registerPropertiesLater, engine, nullptr);
}

// Asks the client to send its surrounding text, now and after every change: once while the
// engine has the focus, whether it is enabled before or after it gains it.
void requestSurroundingText(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  if (!s.active || s.askedForSurroundingText) return;
  s.askedForSurroundingText = true;
  ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

// A client that gives its text has the one the daemon passed on last until it sends another. One
// that never sent any may not give it at all: its text stays unknown.
void assumeSentSurroundingText(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  if (!(engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) || !s.clientSentText ||
      s.client.surrounding().known()) {
    return;
  }
  s.client.surrounding().set(s.sentText, s.sentCursor, s.sentAnchor);
}

void activate(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  if (s.active) return;
  s.active = true;
  s.client.forgetShownPreedit();
  requestSurroundingText(engine);
  assumeSentSurroundingText(engine);
  s.controller.activateServer(&s.client);
  registerPropertiesSoon(engine);
}

void deactivate(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  if (!s.active) return;
  {
    IBusTextClient::Silenced silenced(s.client);
    s.controller.deactivateServer(&s.client);
  }
  s.active = false;
  s.askedForSurroundingText = false;
  s.client.surrounding().forget();
}

void followClient(IBusEngine *engine, guint capabilities) {
  EngineState &s = stateOf(engine);
  s.handling = clientHandlingFor(s.clientName, capabilities);
  s.client.setPreeditMode(s.handling.mode);
  s.client.setTakesForwardedKeys(s.handling.takesForwardedKeys);
}

// ibus-daemon names the input context and its client program on focus in (engines made with
// has-focus-id). Its placeholder context has no client: the next one takes the engine without a
// focus in, known by its capabilities only.
void focusInId(IBusEngine *engine, const gchar *path, const gchar *client) {
  EngineState &s = stateOf(engine);
  std::string name = client ? client : "";
  s.clientName = name == "fake" ? "" : name;
  s.context = s.clientName.empty() ? "" : (path ? path : "");
  followClient(engine, engine->client_capabilities);
  activate(engine);
  if (!s.keptWord.empty() && s.keptContext == s.context) {
    s.client.insertText(s.keptWord, VupaRange::none());
    s.keptWord.clear();
  }
}

// A Qt window that loses the focus has dropped the word it showed (no reset came before, in
// which Qt would have committed it): the word is kept for that input context.
void focusOutId(IBusEngine *engine, const gchar *path) {
  EngineState &s = stateOf(engine);
  s.context = path ? path : "";
  bool dropped = s.active && s.handling.dropsPreeditWithWindow && s.client.showsPreedit();
  deactivate(engine);
  if (dropped && !s.client.silencedText().empty() && !s.context.empty()) {
    s.keptContext = s.context;
    s.keptWord = s.client.silencedText();
  }
}

// A key the session lets through after committing (Return, Tab, an arrow or a shortcut after a
// word) reaches the application behind the commit only when it is forwarded: the commit goes to
// the client as a signal, the answer "not handled" as the reply to the key, and a client that
// waits for the reply (sync mode) acts on it before it reads the signal.
gboolean processKeyEvent(IBusEngine *engine, guint keyval, guint keycode, guint state) {
  EngineState &s = stateOf(engine);
  auto event = keyEventFromIBus(keyval, state);
  if (!event) return FALSE;
  s.client.beginKey();
  if (s.controller.handleEvent(event, &s.client)) return TRUE;
  s.client.surrounding().clientActs();
  if (!s.client.sentDuringKey() || !s.handling.takesForwardedKeys) return FALSE;
  ibus_engine_forward_key_event(engine, keyval, keycode, state);
  return TRUE;
}

void reset(IBusEngine *engine) {
  EngineState &s = stateOf(engine);
  IBusTextClient::Silenced silenced(s.client);
  s.controller.commitComposition(&s.client);
}

void setSurroundingText(IBusEngine *engine, IBusText *text, guint cursor, guint anchor) {
  EngineState &s = stateOf(engine);
  s.sentText = ibus_text_get_text(text);
  s.sentCursor = cursor;
  s.sentAnchor = anchor;
  s.clientSentText = true;
  s.client.surrounding().set(s.sentText, cursor, anchor);
  if (s.client.surrounding().changedUnderPreedit())
    s.controller.session().dropComposition(s.client);
  IBUS_ENGINE_CLASS(zelvan_engine_parent_class)->set_surrounding_text(engine, text, cursor, anchor);
}

void setCapabilities(IBusEngine *engine, guint capabilities) {
  followClient(engine, capabilities);
  if (!(capabilities & IBUS_CAP_SURROUNDING_TEXT)) {
    stateOf(engine).client.surrounding().forget();
  } else if (stateOf(engine).active) {
    assumeSentSurroundingText(engine);
  }
}

void setCursorLocation(IBusEngine *engine, gint x, gint y, gint w, gint h) {
  stateOf(engine).client.setCaret({double(x), double(y), double(w), double(h)});
}

void setContentType(IBusEngine *engine, guint purpose, guint) {
  stateOf(engine).client.setSecure(purpose == IBUS_INPUT_PURPOSE_PASSWORD ||
                                   purpose == IBUS_INPUT_PURPOSE_PIN);
}

void propertyActivate(IBusEngine *engine, const gchar *name, guint state) {
  EngineState &s = stateOf(engine);
  auto action = actionOfProperty(s.controller.menu(), name, static_cast<IBusPropState>(state));
  if (action) s.controller.perform(*action, &s.client);
  // The panel flips a toggle's check mark by itself; this puts back the settings' truth too.
  registerProperties(engine);
}

void destroy(IBusObject *object) {
  IBusEngine *engine = IBUS_ENGINE(object);
  if (self(engine)->state) {
    deactivate(engine);
    if (guint timer = stateOf(engine).propertiesTimer) g_source_remove(timer);
    delete self(engine)->state;
    self(engine)->state = nullptr;
  }
  IBUS_OBJECT_CLASS(zelvan_engine_parent_class)->destroy(object);
}

void zelvan_engine_init(ZelvanEngine *engine) {
  engine->state = new EngineState(IBUS_ENGINE(engine));
  // Check marks follow every settings change, from the menu or from Control+Shift+Space.
  engine->state->settingsObserver =
      NotificationCenter::defaultCenter().observe(Notification::settingsChanged, [engine] {
        if (engine->state->active) registerProperties(IBUS_ENGINE(engine));
      });
}

void zelvan_engine_class_init(ZelvanEngineClass *klass) {
  IBUS_OBJECT_CLASS(klass)->destroy = destroy;
  IBusEngineClass *engine = IBUS_ENGINE_CLASS(klass);
  engine->process_key_event = processKeyEvent;
  engine->focus_in = activate;
  engine->focus_out = deactivate;
  engine->focus_in_id = focusInId;
  engine->focus_out_id = focusOutId;
  engine->enable = requestSurroundingText;
  engine->disable = deactivate;
  engine->reset = reset;
  engine->set_surrounding_text = setSurroundingText;
  engine->set_capabilities = setCapabilities;
  engine->set_cursor_location = setCursorLocation;
  engine->set_content_type = setContentType;
  engine->property_activate = propertyActivate;
}

}  // namespace

GType zelvanEngineType() {
  return zelvan_engine_get_type();
}

IBusEngine *createZelvanEngine(GDBusConnection *connection, const char *name) {
  static unsigned made = 0;
  std::string path = "/org/freedesktop/IBus/Engine/Zelvan/" + std::to_string(++made);
  return IBUS_ENGINE(g_object_new(zelvanEngineType(), "engine-name", name, "object-path",
                                  path.c_str(), "connection", connection, "has-focus-id", TRUE,
                                  nullptr));
}

}  // namespace zelvan
