// The user's language pair as the settings hold it now.
#pragma once

#include "languages.h"

namespace zelvan::VupaLanguages {

// The pair rule over the stored "mt.my" and "mt.other", read afresh on every call.
LanguagePair myLanguagePair();

}  // namespace zelvan::VupaLanguages
