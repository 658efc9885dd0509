#include "host/ax_watch.h"

#include <unistd.h>

#include "platform/log.h"

namespace zelvan {

VupaAXWatch &VupaAXWatch::shared() {
  static VupaAXWatch watch;
  return watch;
}

void VupaAXWatch::attach(const std::shared_ptr<VupaSession> &session) {
  session_ = session;
  AccessibilityBackend &backend = accessibilityBackend()();
  noteTrust(backend);
  if (offReason_.empty()) follow(backend.focusedElement());
}

// Says once, in the log, why selections are not watched, and again only when the reason changes.
void VupaAXWatch::noteTrust(AccessibilityBackend &backend) {
  std::string reason = backend.trusted() ? "" : backend.untrustedReason();
  if (reason.empty() && offReason_.empty()) return;
  if (reason == offReason_) return;
  offReason_ = std::move(reason);
  if (!offReason_.empty()) logLine("automatic translation of selections is off: " + offReason_);
}

void VupaAXWatch::follow(const AXElement &focused) {
  AccessibilityBackend &backend = accessibilityBackend()();
  const pid_t process = focused ? backend.processOf(focused) : 0;
  if (process == 0 || process == ::getpid()) return;  // none, or Zelvan's own window
  if (process != pid_ || !observing_) {
    stopWatching();
    auto callback = [this](const AXElement &element, AccessibilityBackend::Notification n) {
      notify(element, n);
    };
    if (!backend.observe(process, callback)) return;
    observing_ = true;
    pid_ = process;
    ++attachCount_;
  }
  watchElement(focused);
}

void VupaAXWatch::watchElement(const AXElement &element) {
  if (!observing_) return;
  AccessibilityBackend &backend = accessibilityBackend()();
  if (element_) backend.unwatchSelection(element_);
  element_ = {};
  if (backend.isPasswordField(element)) return;
  if (backend.watchSelection(element)) element_ = element;
}

void VupaAXWatch::notify(const AXElement &element,
                         AccessibilityBackend::Notification notification) {
  auto session = session_.lock();
  if (notification == AccessibilityBackend::Notification::selectionChanged) {
    if (session && handler_) handler_(*session);
    return;
  }
  // The focus moved. The framework may activate the session in another application before the
  // accessibility bus reports that application's focus, so a focus elsewhere, while a session is
  // active, is followed there.
  if (accessibilityBackend()().processOf(element) == pid_) {
    watchElement(element);
  } else if (session) {
    follow(element);
  }
}

void VupaAXWatch::detach(const VupaSession *session) {
  if (session_.lock().get() == session) session_.reset();
}

void VupaAXWatch::stopWatching() {
  if (observing_) {
    AccessibilityBackend &backend = accessibilityBackend()();
    if (element_) backend.unwatchSelection(element_);
    backend.stopObserving();
  }
  observing_ = false;
  element_ = {};
  pid_ = 0;
}

void VupaAXWatch::requestTrust() {
  accessibilityBackend()().requestTrust();
}

}  // namespace zelvan
