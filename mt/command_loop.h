// The command loop of zelvanMT: reads one command per line and writes one reply per command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "mt/pair_pool.h"

namespace zelvan::mt {

inline constexpr long kMaxRequestLines = 1000;

// A "tr PAIR COUNT" command line. `pair` is not checked yet: that happens only after the text
// lines were read, so that the stream stays in step.
struct TranslateCommand {
  std::string pair;
  long count = 0;
};

// Parses a line that begins with "tr ". Returns nothing ("bad count") when no space follows the
// pair or COUNT (C atol rules) is outside 1..1000.
std::optional<TranslateCommand> parseTranslateCommand(std::string_view line);

// 2 or 3 letters a..z, "-", 2 or 3 letters a..z.
bool isPairName(std::string_view name);

// Serves commands from `in` until "quit", end of input or end of input inside a request, and
// returns the exit status (always 0). Every reply is handed to `out` whole, in one write.
int serve(LineReader &in, ByteSink &out, PairPool &pool);

}  // namespace zelvan::mt
