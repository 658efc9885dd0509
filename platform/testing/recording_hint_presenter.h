// A hint presenter for tests: while it lives it stands in for the process's presenter and
// records every call, so a test can see what a user would have seen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/probes.h"

namespace zelvan {

class RecordingHintPresenter {
 public:
  struct Shown {
    std::string text;  // "" for a hide
    Rect anchor;
    bool operator==(const Shown &) const = default;
  };

  RecordingHintPresenter()
      : scope_(hintPresenter(), [this](std::string_view text, Rect anchor) {
          calls_.push_back({std::string(text), anchor});
        }) {}

  const std::vector<Shown> &calls() const { return calls_; }
  // What is on screen now: the last text shown, "" when hidden or never shown. Empty text or a
  // zero anchor hides, as every presenter must.
  std::string visibleText() const {
    if (calls_.empty() || calls_.back().anchor.isZero()) return "";
    return calls_.back().text;
  }

 private:
  std::vector<Shown> calls_;
  Replaceable<void(std::string_view, Rect)>::Scoped scope_;
};

}  // namespace zelvan
