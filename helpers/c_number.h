// Decimal numbers read with the C library's rules, as the helper programs' command lines and
// requests promise, but without the C functions' undefined behaviour on overflow.
#pragma once

#include <string_view>

namespace zelvan {

// The C atol rules on `text`: leading white space, an optional sign, then decimal digits up to
// the first other byte; no digits gives 0. Out-of-range values saturate at the long limits.
long parseCLong(std::string_view text);

// The same for atoi, saturating at the int limits.
int parseCInt(std::string_view text);

}  // namespace zelvan
