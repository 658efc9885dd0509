// Arbitrary bytes through detection and the whole preparation and restoring of a translation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "detect.h"
#include "output_check.h"
#include "placeholders.h"
#include "protect.h"
#include "sentences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  static const std::vector<std::string> candidates = {"vi", "en", "fr", "de", "pl"};
  static const VupaMTText::ShorthandTable shorthand = {{"ko", "không"}};
  std::string language = VupaMTDetect::detect(text, candidates, shorthand);

  VupaMTText::TokenList tokens;
  std::string prepared = VupaMTText::protect(VupaMTText::tokenPattern(), text, tokens);
  prepared = VupaMTText::protectGlossary(prepared, tokens);
  std::string sent = VupaMTText::toGenericPlaceholders(prepared, "en-fr");
  std::string joined;
  for (const std::string &sentence : VupaMTText::splitSentences(sent, language))
    joined += sentence + " ";
  VupaMTText::Restored restored =
      VupaMTText::restore(VupaMTText::fromGenericPlaceholders(joined, "en-fr"), tokens);
  std::string output = VupaMTText::repairSpacing(restored.text, text, tokens);
  VupaMTText::checkOutput(text, output, restored.missing, language, "el");
  return 0;
}
