// Small word tables shared by the fuzz targets of the text services, loaded once per process.
#pragma once

#include "vupa_internal.h"

#include <cstring>

namespace zelvan::fuzz {

inline void load_table(int letter, const char *text) {
  vupa_load_dict(letter, text, std::strlen(text));
}

inline void load_small_tables() {
  static const bool loaded = [] {
    load_table(kTableSyllables, "á\nviệt\nnam\nkhông\ncửa\nsửa\nchữa\nhoà\n");
    load_table(kTableFrequencies, "#total\t1000000\ná\t10000\nviệt\t5000\nkhông\t9000\n");
    load_table(kTableEnglish, "#total\t1000000\nas\t5000\nthe\t90000\nviet\t10\n");
    load_table(kTableCorrections, "ko\tkhông\nsữa chữa\tsửa chữa\n");
    load_table(kTableKeepPairs, "cái sữa\t1\n");
    load_table(kTableShorthand, "ko\tkhông\nvn\tViệt Nam\nk\tkhông\tB\n");
    load_table(kTablePairs, "việt á\t5\ná không\t9\n");
    return true;
  }();
  (void)loaded;
}

}  // namespace zelvan::fuzz
