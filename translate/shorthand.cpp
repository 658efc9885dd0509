#include "shorthand.h"

#include <fstream>
#include <sstream>

namespace VupaMTText {

ShorthandTable parseShorthand(std::string_view fileText) {
  ShorthandTable table;
  for (size_t at = 0; at <= fileText.size();) {
    size_t end = std::min(fileText.find('\n', at), fileText.size());
    std::string_view line = fileText.substr(at, end - at);
    at = end + 1;
    size_t tab = line.find('\t');
    if (line.starts_with('#') || tab == std::string_view::npos) continue;
    size_t next = line.find('\t', tab + 1);
    std::string_view expansion = line.substr(
        tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1);
    table.insert_or_assign(std::string(line.substr(0, tab)), std::string(expansion));
  }
  return table;
}

ShorthandTable readShorthand(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return parseShorthand(text.str());
}

const ShorthandTable &shippedShorthand() {
  static const ShorthandTable table =
      readShorthand(std::filesystem::path(ZELVAN_RESOURCE_DIR) / "data" / "shorthand.tsv");
  return table;
}

}  // namespace VupaMTText
