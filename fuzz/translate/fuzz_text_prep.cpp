// Arbitrary bytes through detection and the whole preparation and restoring of a translation.
// The protected pieces must come out of the Vietnamese clean-up exactly as they went in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "detect.h"
#include "output_check.h"
#include "placeholders.h"
#include "protect.h"
#include "sentences.h"
#include "source_text.h"

// Runs the bytes through detection, protection, placeholder conversion, sentence splitting,
// restoring, spacing repair and the output check. Only a mismatch between the directly protected
// tokens and those from prepareSource traps; every other stage only has to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  // Kept static, so these are built once and reused across runs.
  static const std::vector<std::string> candidates = {"vi", "en", "fr", "de", "pl"};
  static const zelvan::VupaMTText::ShorthandTable shorthand = {{"ko", "không"}, {"k", "KHÔNG có"}};
  std::string language = zelvan::VupaMTDetect::detect(text, candidates, shorthand);

  zelvan::VupaMTText::TokenList original;
  // Protecting the raw text directly gives the reference token list that prepareSource has to
  // reproduce.
  zelvan::VupaMTText::protectTokens(text, original);
  zelvan::VupaMTText::PreparedSource source =
      zelvan::VupaMTText::prepareSource(text, "vi", "en", shorthand);
  zelvan::VupaMTText::TokenList &tokens = source.tokens;
  // The four-iterator std::equal also fails when the two lists differ in length.
  if (!std::equal(original.begin(), original.end(), tokens.begin(), tokens.end())) __builtin_trap();
  std::string prepared = zelvan::VupaMTText::protectGlossary(source.text, tokens);
  std::string sent = zelvan::VupaMTText::toGenericPlaceholders(prepared, "en-fr");
  std::string joined;
  for (const std::string &sentence : zelvan::VupaMTText::splitSentences(sent, language))
    joined += sentence + " ";
  zelvan::VupaMTText::Restored restored = zelvan::VupaMTText::restore(
      zelvan::VupaMTText::fromGenericPlaceholders(joined, "en-fr"), tokens);
  std::string output = zelvan::VupaMTText::repairSpacing(restored.text, text, tokens);
  // The result is discarded; the check runs with the detected language and a different target.
  zelvan::VupaMTText::checkOutput(text, output, restored.missing, language, "el");
  return 0;
}
