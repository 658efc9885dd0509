/*
 * Copies the typing engine's shorthand dictionary into a map through the engine's iteration
 * callback. Once per process, the shipped file is loaded into the engine first if the engine has
 * no shorthand table yet, and the result is then kept.
 */
#include "shorthand.h"

#include <zelvan/vupa.h>

#include <string_view>

#include "platform/resources.h"

namespace zelvan::VupaMTText {
namespace {

int addEntry(const char *key, const char *value, uint32_t, void *context) {
  std::string_view expansion = value ? value : "";
  // Only the part before the first tab is kept: "expansion\tflags" gives "expansion". A null value
  // is treated as empty and skipped.
  expansion = expansion.substr(0, expansion.find('\t'));
  // For a key that is already present, emplace keeps the first expansion.
  if (!expansion.empty()) static_cast<ShorthandTable *>(context)->emplace(key, expansion);
  return 0;
}

void loadShippedIntoEngine() {
  if (dict_loaded(VUPA_TABLE_SHORTHAND)) return;
  if (auto file = resourceFile("data/shorthand.tsv"))
    vupa_load_dict_file(VUPA_TABLE_SHORTHAND, file->c_str());
}

}  // namespace

ShorthandTable engineShorthand() {
  ShorthandTable table;
  dict_each(VUPA_TABLE_SHORTHAND, addEntry, &table);
  return table;
}

const ShorthandTable &shippedShorthand() {
  static const ShorthandTable table = [] {
    loadShippedIntoEngine();
    return engineShorthand();
  }();
  return table;
}

}  // namespace zelvan::VupaMTText
