// The one hint beside the caret for the whole process: a suggestion after "Tab → ", a
// translation offer, a wait note or a short message. The session that showed it last owns it,
// and only the owner can hide it. Everything goes through the replaceable hint presenter, which
// each frontend installs (IBus auxiliary text, the pad's status line).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace zelvan {

class VupaHint {
 public:
  static constexpr std::string_view kSuggestionPrefix = "Tab → ";

  // Created on first use and kept for the life of the process. Main thread only.
  static VupaHint &shared();

  // Shows the text at the anchor (the client's caret rectangle) for the owner, held weakly.
  void show(std::string_view text, std::weak_ptr<const void> owner, Rect anchor);
  // Shows "Tab → " followed by the suggestion.
  void showSuggestion(std::string_view text, std::weak_ptr<const void> owner, Rect anchor);
  // Hides the hint only if the session is its live owner, so a session never hides what
  // another one shows.
  void hide(const void *session);
  bool isOwnedBy(const void *session) const;

 private:
  std::weak_ptr<const void> owner_;
};

}  // namespace zelvan
