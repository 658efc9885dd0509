/*
 * Reaches the learned words over the engine bus while zelvan runs; otherwise it works on
 * VupaLearn's local file, loading it once for counting and clearing it directly.
 */
#include "ui/learned_data.h"

#include "host/learn.h"
#include "ui/engine_bus.h"

namespace zelvan::ui {
namespace {

class EngineLearnedData final : public VupaLearnedData {
 public:
  std::optional<int> count() override {
    if (!engineRunning()) return localCount();
    return callEngine("LearnedCount");
  }
  bool clear() override {
    if (!engineRunning()) {
      VupaLearn::clear();
      // After a local clear, loaded_ is set so a later count does not reload and reports the
      // now-cleared state.
      loaded_ = true;
      return true;
    }
    return callEngine("ClearLearned").has_value();
  }

 private:
  // The file as zelvan would load it, read once.
  std::optional<int> localCount() {
    if (!loaded_) {
      VupaLearn::load();
      loaded_ = true;
    }
    return VupaLearn::count();
  }

  bool loaded_ = false;
};

}  // namespace

std::shared_ptr<VupaLearnedData> engineLearnedData() {
  return std::make_shared<EngineLearnedData>();
}

}  // namespace zelvan::ui
