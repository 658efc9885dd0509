#include "frontends/fcitx5/engine.h"

#include <fcitx/inputcontextmanager.h>
#include <fcitx/statusarea.h>
#include <fcitx/userinterfacemanager.h>

#include "frontends/fcitx5/keys.h"
#include "frontends/fcitx5/settings_program.h"
#include "host/learn.h"
#include "host/settings.h"
#include "host/startup.h"
#include "platform/app_id.h"
#include "platform/log.h"

namespace zelvan {

ContextState::ContextState(fcitx::InputContext &context)
    : client(context), controller(openSettingsInstalled) {}

ZelvanEngine::Prepared::Prepared() {
  VupaStartup::prepare();
}

ZelvanEngine::ZelvanEngine(fcitx::Instance *instance)
    : instance_(instance),
      factory_([](fcitx::InputContext &context) { return new ContextState(context); }),
      pump_(instance->eventLoop()),
      menu_(instance->userInterfaceManager(),
            [this](VupaMenuAction action, fcitx::InputContext *context) {
              perform(action, context);
            }) {
  instance_->inputContextManager().registerProperty("zelvanState", &factory_);
  if (!pump_.running()) {
    logLine(
        "GLib's main context belongs to another thread of fcitx5: background work and "
        "settings changes from other programs will not arrive");
  }
  refreshMenu();
  // Check marks follow every settings change, from the menu, another program or
  // Control+Shift+Space.
  settingsObserver_ = NotificationCenter::defaultCenter().observe(Notification::settingsChanged,
                                                                  [this] { refreshMenu(); });
  // The client's text arrives apart from the keys; it replaces what the session assumed.
  watchers_.push_back(
      instance_->watchEvent(fcitx::EventType::InputContextSurroundingTextUpdated,
                            fcitx::EventWatcherPhase::Default, [this](fcitx::Event &event) {
                              auto &icEvent = static_cast<fcitx::InputContextEvent &>(event);
                              ContextState &state = stateOf(*icEvent.inputContext());
                              if (state.active) state.client.surroundingTextChanged();
                            }));
}

ZelvanEngine::~ZelvanEngine() {
  // fcitx5 is ending or unloading the addon: keep what was learned since the last save.
  VupaLearn::saveNow();
}

ContextState &ZelvanEngine::stateOf(fcitx::InputContext &context) {
  return *context.propertyFor(&factory_);
}

void ZelvanEngine::refreshMenu() {
  menu_.update(buildMenu(VupaSettingsStore::current(), VupaSettingsStore::saved()));
  if (auto *context = instance_->mostRecentInputContext()) {
    context->updateUserInterface(fcitx::UserInterfaceComponent::StatusArea);
  }
}

// A key the session lets through after committing (Return, Tab, an arrow or a shortcut after a
// word) reaches the application behind the commit only when it is forwarded: a client that waits
// for the answer to the key acts on it before it reads the commit.
void ZelvanEngine::keyEvent(const fcitx::InputMethodEntry &, fcitx::KeyEvent &event) {
  const fcitx::Key &key = event.rawKey();
  auto typed = keyEventFromFcitx(key.sym(), key.states(), event.isRelease());
  if (!typed) return;
  ContextState &state = stateOf(*event.inputContext());
  state.client.beginKey();
  if (state.controller.handleEvent(typed, &state.client)) {
    event.filterAndAccept();
  } else if (state.client.sentDuringKey()) {
    event.inputContext()->forwardKey(key, false);
    event.filterAndAccept();
  }
}

void ZelvanEngine::activate(const fcitx::InputMethodEntry &, fcitx::InputContextEvent &event) {
  fcitx::InputContext &context = *event.inputContext();
  ContextState &state = stateOf(context);
  context.statusArea().addAction(fcitx::StatusGroup::InputMethod, &menu_.root());
  if (!state.active) {
    state.active = true;
    state.client.forgetShownPreedit();
    state.client.assumeSurroundingText();
    state.controller.activateServer(&state.client);
  }
}

void ZelvanEngine::deactivate(const fcitx::InputMethodEntry &, fcitx::InputContextEvent &event) {
  ContextState &state = stateOf(*event.inputContext());
  if (state.active) {
    state.controller.deactivateServer(&state.client);
    state.active = false;
    state.client.forgetSurroundingText();
  }
}

void ZelvanEngine::reset(const fcitx::InputMethodEntry &, fcitx::InputContextEvent &event) {
  ContextState &state = stateOf(*event.inputContext());
  state.controller.commitComposition(&state.client);
}

void ZelvanEngine::perform(VupaMenuAction action, fcitx::InputContext *context) {
  ContextState *state = context ? &stateOf(*context) : nullptr;
  if (state) {
    state->controller.perform(action, state->active ? &state->client : nullptr);
  } else {
    VupaInputController().perform(action, nullptr);
  }
}

}  // namespace zelvan
