// Any bytes convert without failing, and the conversions and the strict reader agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::u32string scalars = zelvan::toScalars(bytes);
  std::string clean = zelvan::fromScalars(scalars);
  std::u16string units = zelvan::toUtf16(bytes);
  if (zelvan::utf16Length(bytes) != static_cast<std::int64_t>(units.size())) __builtin_trap();
  if (zelvan::fromUtf16(units) != clean) __builtin_trap();
  if (zelvan::toScalars(clean) != scalars) __builtin_trap();
  // The strict reader agrees: only valid text converts to itself, and copying the well-formed
  // characters with replacements gives the same text as the conversions.
  if (zelvan::firstInvalidUtf8(bytes).has_value() == (clean == bytes)) __builtin_trap();
  std::string copied;
  zelvan::appendWellFormedUtf8(copied, bytes, [](std::string &out, char c) { out += c; });
  if (copied != clean) __builtin_trap();
  // The same bytes read as UTF-16: lone surrogates are replaced, never passed on.
  std::u16string raw(size / 2, u'\0');
  for (std::size_t i = 0; i < raw.size(); ++i)
    raw[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  std::string fromRaw = zelvan::fromUtf16(raw);
  if (zelvan::fromScalars(zelvan::toScalars(fromRaw)) != fromRaw) __builtin_trap();
  return 0;
}
