// Whether keys that also read as Vietnamese are a foreign word: the relative frequencies of the
// English word and of its Vietnamese readings, weighted by the English prior of the context and
// by the user's own usage.
#include <algorithm>

#include "pipeline.h"

using namespace zelvan;

namespace {

// Priors are compared with a margin, so that 0.1 computed as a mean does not pass for more.
constexpr double kLowPrior = kPriorAfterVietnamese + 1e-9;
// Personal usage counts fully once the user has typed this many words.
constexpr double kPersonalScale = 5000.0;
// Below an even prior the context leans Vietnamese: the user's Vietnamese usage then counts, and
// a mark from a doubled key cuts the prior to this share of itself.
constexpr double kEvenPrior = 0.5;
constexpr double kDoubledKeyShare = 0.3;

uint32_t count_of(int letter, const char *word) {
  return word && *word ? dict_count(letter, word) : 0;
}

}  // namespace

extern "C" int vupa_english_wins(const vupa_engine *e, const char *kl, const char *v1,
                                 const char *v2, int adjacent, double prior) {
  if (!kl || !*kl) return 0;
  bool learn = e && (e->options & VUPA_OPT_LEARN);
  uint32_t ce = count_of(kTableEnglish, kl);
  uint32_t personal = learn ? count_of(kTablePersonal, kl) : 0;
  if (ce == 0 && personal == 0) return 0;
  if (!dict_loaded(kTableSyllables)) return 0;
  uint32_t cv = std::max(count_of(kTableSyllables, v1), count_of(kTableSyllables, v2));
  if (cv == 0) return 1;  // no such Vietnamese word
  // The keys appear more often as a foreign word in Vietnamese text than the reading does.
  if (ce > 0 && prior > kLowPrior && count_of(kTableOtherWords, kl) > cv) return 1;
  double pv = static_cast<double>(cv) / static_cast<double>(dict_total(kTableSyllables));
  double pe = static_cast<double>(ce) / static_cast<double>(dict_total(kTableEnglish));
  double sp = learn ? static_cast<double>(dict_sum(kTablePersonal)) : 0.0;
  if (sp > 0) {
    double w = std::min(sp / kPersonalScale, 1.0) / (sp + kPersonalScale);
    if (prior > kLowPrior) pe += personal * w;
    if (prior <= kEvenPrior)
      pv += w * std::max(count_of(kTablePersonal, v1), count_of(kTablePersonal, v2));
  }
  // A mark made by a doubled key (aa, dd, ow) is strong evidence for Vietnamese.
  double a = adjacent && prior < kEvenPrior ? kDoubledKeyShare * prior : prior;
  return a * pe > (1 - a) * pv ? 1 : 0;
}
