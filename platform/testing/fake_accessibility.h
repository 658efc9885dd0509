// An accessibility tree made by a test: elements in processes, the focus, selections, and the
// notifications a real tree would send for them.
#pragma once

#include <map>
#include <string>

#include "platform/accessibility.h"

namespace zelvan {

class FakeAccessibility final : public AccessibilityBackend {
 public:
  struct Element {
    pid_t process = 0;
    bool password = false;
    std::string selection;
    Rect selectionRect;
  };

  // Installs itself as the process-wide backend while it lives.
  FakeAccessibility();

  // A new element of the process, with nothing selected.
  AXElement add(pid_t process, bool password = false);
  // Moves the focus, notifying the observer.
  void focus(const AXElement &element);
  // Selects text in the element, notifying the observer when the element is watched.
  void select(const AXElement &element, std::string text, Rect rect = {});

  bool trust = true;
  bool refuseObserving = false;
  int observations = 0;  // successful calls of observe
  pid_t observedProcess() const { return observed_; }
  const AXElement &watched() const { return watched_; }

  bool trusted() override { return trust; }
  std::string untrustedReason() override { return trust ? "" : "accessibility is off"; }
  void requestTrust() override { trust = true; }
  AXElement focusedElement() override { return focused_; }
  pid_t processOf(const AXElement &element) override;
  bool isPasswordField(const AXElement &element) override;
  std::optional<std::string> selectedText(const AXElement &element) override;
  std::optional<Rect> selectionRect(const AXElement &element) override;
  bool observe(pid_t process, Callback callback) override;
  void stopObserving() override;
  bool watchSelection(const AXElement &element) override;
  void unwatchSelection(const AXElement &element) override;

 private:
  const Element *find(const AXElement &element) const;

  std::map<void *, std::pair<AXElement, Element>> elements_;
  AXElement focused_;
  AXElement watched_;
  pid_t observed_ = 0;
  Callback callback_;
  Replaceable<AccessibilityBackend &()>::Scoped installed_;
};

}  // namespace zelvan
