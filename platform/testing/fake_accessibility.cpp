/*
 * Answers backend queries from a map of test-made elements keyed by each handle's address; an
 * unknown handle gives 0, false or nothing. One stored callback serves every notification: focus
 * calls it whenever one is set, select calls it only for the element watchSelection chose, and
 * stopObserving drops both.
 */
#include "platform/testing/fake_accessibility.h"

namespace zelvan {

FakeAccessibility::FakeAccessibility()
    : installed_(accessibilityBackend(), [this]() -> AccessibilityBackend & { return *this; }) {}

AXElement FakeAccessibility::add(pid_t process, bool password) {
  // A fresh int gives each element a distinct address to use as its map key.
  AXElement handle(std::make_shared<int>(0));
  Element element;
  element.process = process;
  element.password = password;
  elements_[handle.get()] = {handle, element};
  return handle;
}

const FakeAccessibility::Element *FakeAccessibility::find(const AXElement &element) const {
  auto it = elements_.find(element.get());
  return it == elements_.end() ? nullptr : &it->second.second;
}

void FakeAccessibility::focus(const AXElement &element) {
  focused_ = element;
  // Copying first keeps the running callback alive even when it reassigns callback_ through
  // observe or stopObserving.
  if (Callback callback = callback_)
    callback(element, Notification::focusChanged);  // may replace itself
}

void FakeAccessibility::select(const AXElement &element, std::string text, Rect rect) {
  auto it = elements_.find(element.get());
  if (it == elements_.end()) return;
  it->second.second.selection = std::move(text);
  it->second.second.selectionRect = rect;
  // Same copy before the call; a selection in an unwatched element updates it silently.
  if (Callback callback = callback_; callback && watched_ == element) {
    callback(element, Notification::selectionChanged);
  }
}

pid_t FakeAccessibility::processOf(const AXElement &element) {
  const Element *e = find(element);
  return e ? e->process : 0;
}

bool FakeAccessibility::isPasswordField(const AXElement &element) {
  const Element *e = find(element);
  return e && e->password;
}

std::optional<std::string> FakeAccessibility::selectedText(const AXElement &element) {
  const Element *e = find(element);
  if (!e || e->selection.empty()) return std::nullopt;
  return e->selection;
}

std::optional<Rect> FakeAccessibility::selectionRect(const AXElement &element) {
  const Element *e = find(element);
  if (!e || e->selection.empty()) return std::nullopt;
  return e->selectionRect;
}

bool FakeAccessibility::observe(pid_t process, Callback callback) {
  // A refusal changes no state and leaves the observations count as it was.
  if (refuseObserving) return false;
  observed_ = process;
  callback_ = std::move(callback);
  ++observations;
  return true;
}

void FakeAccessibility::stopObserving() {
  observed_ = 0;
  callback_ = nullptr;
  watched_ = {};
}

bool FakeAccessibility::watchSelection(const AXElement &element) {
  // Watching needs an observer and a known element, so it fails before observe or for a handle
  // that add did not make.
  if (!callback_ || !find(element)) return false;
  watched_ = element;
  return true;
}

void FakeAccessibility::unwatchSelection(const AXElement &element) {
  if (watched_ == element) watched_ = {};
}

}  // namespace zelvan
