// Stored shortcut texts may be edited by hand: any text parses or is refused, and a parsed
// shortcut survives its own text form unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/hotkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zelvan::VupaHotkeys;
  auto hotkey = parse(std::string_view(reinterpret_cast<const char *>(data), size));
  if (!hotkey) return 0;
  if ((hotkey->mods & ~zelvan::VupaMod::Mask) != 0) __builtin_trap();
  if (parse(textForm(*hotkey)) != hotkey) __builtin_trap();
  if (displayName(*hotkey).find('?') != std::string::npos) __builtin_trap();
  return 0;
}
