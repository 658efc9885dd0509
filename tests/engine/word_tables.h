// Small word tables for engine tests: every table emptied, then filled from tab-separated text.
#pragma once

#include "vupa_internal.h"

#include <string>

namespace zelvan::test {

inline void clear_word_tables() {
  for (int table : {kTableSyllables, kTableIrregular, kTableFrequencies, kTableOtherWords,
                    kTableEnglish, kTableCorrections, kTableKeepPairs, kTableShorthand,
                    kTableLearned, kTablePersonal, kTablePairs, kTableEnglishPairs})
    dict_clear(table);
}

inline void load_table(int letter, const std::string &text) {
  vupa_load_dict(letter, text.data(), text.size());
}

}  // namespace zelvan::test
