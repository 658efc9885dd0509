// The learned words, which live in the engine process: their count and clearing them.
#pragma once

#include <memory>
#include <optional>

namespace zelvan::ui {

class VupaLearnedData {
 public:
  virtual ~VupaLearnedData() = default;
  // The number of learned entries; none when it cannot be had.
  virtual std::optional<int> count() = 0;
  // Forgets every learned entry; false when that could not be done.
  virtual bool clear() = 0;
};

// Asks the running zelvan over its control interface on the session bus. When no zelvan runs,
// the learned-data file itself is read and deleted, which is what zelvan loads when it starts.
std::shared_ptr<VupaLearnedData> engineLearnedData();

}  // namespace zelvan::ui
