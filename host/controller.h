// The adapter between an input framework and one typing session: every client connection (in
// practice every text field) gets one controller, which owns its session. The frontend turns its
// framework's callbacks and events into these calls and renders the input menu from menu().
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "host/menu.h"
#include "host/session.h"
#include "platform/key_event.h"
#include "platform/text_client.h"

namespace zelvan {

class VupaInputController {
 public:
  // openSettings brings up the settings window; the frontend knows how.
  explicit VupaInputController(std::function<void()> openSettings = {});

  // A null client stands for a framework call that came without one.
  void activateServer(VupaTextClient *client);
  void deactivateServer(VupaTextClient *client);
  void commitComposition(VupaTextClient *client);
  // Whether the event was consumed; a missing event or client lets it through.
  bool handleEvent(const std::optional<VupaKeyEvent> &event, VupaTextClient *client);

  VupaMenu menu() const;
  // Runs a menu item's action; client is the field the menu was opened from, if known.
  void perform(VupaMenuAction action, VupaTextClient *client);

  VupaSession &session() { return *session_; }

 private:
  std::shared_ptr<VupaSession> session_;
  std::function<void()> openSettings_;
};

}  // namespace zelvan
