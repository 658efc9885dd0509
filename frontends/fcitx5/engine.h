// Zelvan as an Fcitx5 input-method engine. fcitx5 loads the addon into its own process and calls
// the engine for every input context that uses it; each context gets its own input controller (and
// so its own typing session), kept as a property of the context. Loading the addon prepares the
// host once for the process (settings, word tables, learned data); unloading it saves what was
// learned.
#pragma once

#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>

#include <memory>
#include <vector>

#include "frontends/fcitx5/glib_pump.h"
#include "frontends/fcitx5/menu_actions.h"
#include "frontends/fcitx5/text_client.h"
#include "host/controller.h"
#include "platform/notification_center.h"

namespace zelvan {

// What the engine keeps for one input context.
struct ContextState : public fcitx::InputContextProperty {
  explicit ContextState(fcitx::InputContext &context);
  FcitxTextClient client;
  VupaInputController controller;
  bool active = false;  // between activation and deactivation
};

class ZelvanEngine final : public fcitx::InputMethodEngineV2 {
 public:
  explicit ZelvanEngine(fcitx::Instance *instance);
  ~ZelvanEngine() override;

  void keyEvent(const fcitx::InputMethodEntry &entry, fcitx::KeyEvent &event) override;
  void activate(const fcitx::InputMethodEntry &entry, fcitx::InputContextEvent &event) override;
  void deactivate(const fcitx::InputMethodEntry &entry, fcitx::InputContextEvent &event) override;
  void reset(const fcitx::InputMethodEntry &entry, fcitx::InputContextEvent &event) override;

 private:
  ContextState &stateOf(fcitx::InputContext &context);
  void perform(VupaMenuAction action, fcitx::InputContext *context);
  void refreshMenu();

  // Settings, word tables and learned data are ready before anything of the host is made.
  struct Prepared {
    Prepared();
  } prepared_;
  fcitx::Instance *instance_;
  fcitx::FactoryFor<ContextState> factory_;
  GlibPump pump_;
  MenuActions menu_;
  NotificationCenter::Token settingsObserver_;
  std::vector<std::unique_ptr<fcitx::HandlerTableEntry<fcitx::EventHandler>>> watchers_;
};

}  // namespace zelvan
