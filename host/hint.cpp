/*
 * Keeps a weak pointer to the session that last showed the process-wide hint and sends every show
 * and hide to the installed hint presenter; only that session, while still alive, can hide it.
 */
#include "host/hint.h"

#include "platform/probes.h"

namespace zelvan {

VupaHint &VupaHint::shared() {
  static VupaHint hint;
  return hint;
}

void VupaHint::show(std::string_view text, std::weak_ptr<const void> owner, Rect anchor) {
  owner_ = std::move(owner);
  hintPresenter()(text, anchor);
}

void VupaHint::showSuggestion(std::string_view text, std::weak_ptr<const void> owner, Rect anchor) {
  show(std::string(kSuggestionPrefix) + std::string(text), std::move(owner), anchor);
}

void VupaHint::hide(const void *session) {
  if (!isOwnedBy(session)) return;
  owner_.reset();
  // An empty text with a default rectangle asks the presenter to clear the hint.
  hintPresenter()("", Rect{});
}

bool VupaHint::isOwnedBy(const void *session) const {
  // An expired owner locks to null, so a destroyed session owns nothing and every hide is ignored
  // until the next show.
  auto owner = owner_.lock();
  return owner && owner.get() == session;
}

}  // namespace zelvan
