// Follows the selection in the focused field of another application through the accessibility
// tree, so that selecting text with the mouse (which the input-method framework never reports)
// can start an automatic translation. It watches one application at a time, follows the focus
// inside it, never watches password fields, and reports a changed selection to the session that
// is active, through the handler the translation flow installs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/accessibility.h"

namespace zelvan {

class VupaSession;

class VupaAXWatch {
 public:
  using SelectionHandler = std::function<void(VupaSession &session)>;

  static VupaAXWatch &shared();

  void setSelectionHandler(SelectionHandler handler) { handler_ = std::move(handler); }
  // Watches the focused application for the session (held weakly).
  void attach(const std::shared_ptr<VupaSession> &session);
  // Stops reporting to the session; the observation stays until the next attach.
  void detach(const VupaSession *session);
  // Removes every observation (automatic translation switched off).
  void stopWatching();
  // Asks the desktop to turn accessibility on.
  void requestTrust();

  // Why selections cannot be watched, as last found by attach; empty while they can.
  const std::string &offReason() const { return offReason_; }
  int attachCount() const { return attachCount_; }
  pid_t pid() const { return pid_; }
  const AXElement &element() const { return element_; }

 private:
  // Watches the application of the element, and the element's selection.
  void follow(const AXElement &focused);
  void watchElement(const AXElement &element);
  void notify(const AXElement &element, AccessibilityBackend::Notification notification);
  void noteTrust(AccessibilityBackend &backend);

  std::weak_ptr<VupaSession> session_;
  SelectionHandler handler_;
  bool observing_ = false;
  pid_t pid_ = 0;
  AXElement element_;
  int attachCount_ = 0;
  std::string offReason_;
};

}  // namespace zelvan
