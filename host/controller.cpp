/*
 * Forwards framework calls to the single session created with the controller and ignores calls
 * that lack a client or event. Activating a session also lets the update checker run if a check is
 * due. Before changing the shared settings, a menu action commits any pending composition to the
 * given client, or else to the session's last client. Opening settings flushes only a client that
 * was given.
 */
#include "host/controller.h"

#include <utility>

#include "host/translation_flow.h"
#include "install/update.h"

namespace zelvan {

VupaInputController::VupaInputController(std::function<void()> openSettings)
    : session_(VupaSession::create()), openSettings_(std::move(openSettings)) {}

void VupaInputController::activateServer(VupaTextClient *client) {
  session_->activate(client);
  VupaUpdate::shared().checkIfDue();
}

void VupaInputController::deactivateServer(VupaTextClient *client) {
  session_->deactivate(client);
}

void VupaInputController::commitComposition(VupaTextClient *client) {
  if (client) session_->commitComposition(*client);
}

bool VupaInputController::handleEvent(const std::optional<VupaKeyEvent> &event,
                                      VupaTextClient *client) {
  if (!event || !client) return false;
  return session_->handle(*event, *client);
}

VupaMenu VupaInputController::menu() const {
  // buildMenu receives both the current and the saved settings, and the update item's title
  // follows the current updateCheck value.
  const VupaSettings settings = VupaSettingsStore::current();
  return buildMenu(settings, VupaSettingsStore::saved(), VupaTranslationFlow::menuTitle(),
                   VupaUpdate::shared().menuTitle(settings.updateCheck));
}

void VupaInputController::perform(VupaMenuAction action, VupaTextClient *client) {
  if (action == VupaMenuAction::openSettings) {
    if (client) session_->flush(*client);
    if (openSettings_) openSettings_();
    return;
  }
  // A half-typed word is committed under the settings it was typed with.
  VupaTextClient *target = client ? client : session_->lastClient();
  if (target) session_->flush(*target);
  VupaSettingsStore::updateSettings([action](VupaSettings &s) { applyMenuAction(action, s); });
}

}  // namespace zelvan
