// The desktop's accessibility tree, as far as the selection watcher needs it: the focused element
// and its application, whether it is a password field, its selected text and where that is on
// screen, and notifications when the focus or a selection changes. On Linux this is AT-SPI, the
// accessibility bus that GTK, Qt, Firefox, Chromium and LibreOffice speak; tests use a fake tree.
// Every call happens on the main loop's thread, and notifications arrive there too.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/replaceable.h"

namespace zelvan {

// One element of the tree; equal when both name the same element.
class AXElement {
 public:
  AXElement() = default;
  explicit AXElement(std::shared_ptr<void> ref) : ref_(std::move(ref)) {}
  explicit operator bool() const { return ref_ != nullptr; }
  bool operator==(const AXElement &other) const { return ref_.get() == other.ref_.get(); }
  void *get() const { return ref_.get(); }

 private:
  std::shared_ptr<void> ref_;
};

class AccessibilityBackend {
 public:
  enum class Notification { focusChanged, selectionChanged };
  // Receives the element a notification is about.
  using Callback = std::function<void(const AXElement &element, Notification notification)>;

  virtual ~AccessibilityBackend() = default;
  // Whether the tree can be used now: the bus answers and the applications publish their trees.
  virtual bool trusted() = 0;
  // Why it cannot, in words for the log and the menu; empty when trusted.
  virtual std::string untrustedReason() = 0;
  // Asks the desktop to have applications publish their trees (they do from their next start).
  virtual void requestTrust() = 0;

  virtual AXElement focusedElement() = 0;
  // The element's process; 0 when it cannot be told.
  virtual pid_t processOf(const AXElement &element) = 0;
  virtual bool isPasswordField(const AXElement &element) = 0;
  virtual std::optional<std::string> selectedText(const AXElement &element) = 0;
  virtual std::optional<Rect> selectionRect(const AXElement &element) = 0;

  // Reports focus changes inside the process, and in any other process (the watcher decides);
  // false when it cannot observe. One observation at a time: a new one replaces the old.
  virtual bool observe(pid_t process, Callback callback) = 0;
  virtual void stopObserving() = 0;
  // Reports selection changes of the element while observed; false when it cannot.
  virtual bool watchSelection(const AXElement &element) = 0;
  virtual void unwatchSelection(const AXElement &element) = 0;
};

// The process-wide backend: AT-SPI unless replaced (tests put a fake tree in its place).
Replaceable<AccessibilityBackend &()> &accessibilityBackend();

}  // namespace zelvan
