// The entry point fcitx5 looks for in the addon's library.
#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>

#include "frontends/fcitx5/engine.h"

namespace {

class ZelvanEngineFactory : public fcitx::AddonFactory {
 public:
  fcitx::AddonInstance *create(fcitx::AddonManager *manager) override {
    return new zelvan::ZelvanEngine(manager->instance());
  }
};

}  // namespace

FCITX_ADDON_FACTORY(ZelvanEngineFactory);
