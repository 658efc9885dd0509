/*
 * Reads both stored language settings and applies the pair rule to them.
 */
#include "language_pair_store.h"

#include "host/settings.h"

namespace zelvan::VupaLanguages {

LanguagePair myLanguagePair() {
  return languagePair(VupaSettingsStore::mtMy(), VupaSettingsStore::mtOther());
}

}  // namespace zelvan::VupaLanguages
