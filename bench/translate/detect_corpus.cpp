// Measures source-language detection on the parallel development corpus (English, Vietnamese,
// source package per line) with only English and Vietnamese as candidates: the share of English
// sides detected "en" and of Vietnamese sides detected "vi". Abbreviations of the shipped
// shorthand table count as Vietnamese-looking words, as in the input method; an optional second
// argument names another table.
#include <zelvan/vupa.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "detect.h"
#include "shorthand.h"

int main(int argc, char **argv) {
  std::string path = argc > 1 ? argv[1] : ZELVAN_SHARED_DIR "/corpus/dev_parallel.tsv";
  std::ifstream in(path);
  if (!in) {
    std::printf("skipped: %s is not available\n", path.c_str());
    return 0;
  }
  vupa_load_dict_file('s', argc > 2 ? argv[2] : ZELVAN_DATA_DIR "/shorthand.tsv");
  const zelvan::VupaMTText::ShorthandTable shorthand = zelvan::VupaMTText::engineShorthand();
  const std::vector<std::string> candidates = {"vi", "en"};
  size_t rows = 0, english = 0, vietnamese = 0;
  for (std::string line; std::getline(in, line);) {
    size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
    if (tab == std::string::npos || tab2 == std::string::npos) continue;
    ++rows;
    english += zelvan::VupaMTDetect::detect(line.substr(0, tab), candidates, shorthand) == "en";
    vietnamese += zelvan::VupaMTDetect::detect(line.substr(tab + 1, tab2 - tab - 1), candidates,
                                               shorthand) == "vi";
  }
  if (rows == 0) return 1;
  std::printf("rows %zu: English sides detected en %.2f%%, Vietnamese sides detected vi %.2f%%\n",
              rows, 100.0 * double(english) / double(rows),
              100.0 * double(vietnamese) / double(rows));
  return 0;
}
