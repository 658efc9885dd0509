// The field record of the IBus engine under any text, cursor, preedit and range: answers stay
// inside the text, and every deletion it asks IBus for lies inside the text the client sent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/common/surrounding.h"
#include "platform/utf.h"

namespace {

// Reads up to two bytes big-endian and consumes them, e.g. 01 2C gives 300; when fewer bytes
// remain the value is smaller, and it is 0 when none remain.
std::uint32_t take(const std::uint8_t *&data, std::size_t &size) {
  std::uint32_t value = 0;
  for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) value = value << 8 | *data;
  return value;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zelvan;
  std::uint32_t cursor = take(data, size), anchor = take(data, size);
  zelvan::VupaRange range{take(data, size), take(data, size)};
  // A location of 0xFFFF selects VupaRange::none(), so the no-range path is also tried.
  if (range.location == 0xFFFF) range = VupaRange::none();
  std::string_view rest(reinterpret_cast<const char *>(data), size);
  // Text runs up to the first 0x01, the preedit lies between 0x01 and 0x02 (or runs to the end
  // without a 0x02), and the inserted text follows the 0x02.
  std::size_t cut1 = rest.find('\x01'), cut2 = rest.find('\x02');
  std::string_view text = rest.substr(0, cut1), preedit, inserted;
  if (cut1 != std::string_view::npos) preedit = rest.substr(cut1 + 1, cut2 - cut1 - 1);
  if (cut2 != std::string_view::npos && cut2 > cut1) inserted = rest.substr(cut2 + 1);

  SurroundingText field;
  field.set(text, cursor, anchor);
  field.setPreedit(preedit);
  auto scalars = static_cast<std::int64_t>(toScalars(text).size());
  // The field's visible length in UTF-16 units, preedit included, measured on the text after a
  // scalar round trip.
  std::int64_t shown = utf16Length(fromScalars(toScalars(text))) + utf16Length(preedit);
  VupaRange selected = field.selectedRange();
  check(selected.location + selected.length <= shown);
  check(field.substring({0, shown}).has_value());
  field.substring(range);
  // Deletions are offsets from the cursor in scalars, clamped to the text, so offset plus count
  // must stay within [0, scalars].
  std::int64_t caret = std::min<std::int64_t>(cursor, scalars);
  if (auto deletion = field.replace(range, inserted)) {
    check(caret + deletion->offset >= 0);
    check(caret + deletion->offset + deletion->count <= scalars);
  }
  // A replace must leave no preedit behind.
  check(field.preedit().empty());
  return 0;
}
