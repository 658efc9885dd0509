#include "language_pair_store.h"

#include "host/settings.h"

namespace VupaLanguages {

LanguagePair myLanguagePair() {
  return languagePair(zelvan::VupaSettingsStore::mtMy(), zelvan::VupaSettingsStore::mtOther());
}

}  // namespace VupaLanguages
