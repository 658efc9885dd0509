// Desktop keybindings are user data: any accelerator text parses or is refused, and what
// parses carries only the four modifier flags.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_event.h"
#include "platform/keysyms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  auto accel =
      zelvan::parseAccelerator(std::string_view(reinterpret_cast<const char *>(data), size));
  if (accel && (accel->mods & ~zelvan::VupaMod::Mask) != 0) __builtin_trap();
  return 0;
}
