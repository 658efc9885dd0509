// The JSON header lines that zelvanMT writes: string escaping and the reply shapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::mt {

// Appends `text` to `out` as a quoted JSON string. Control bytes are escaped, a quotation mark
// and a backslash get a backslash, valid UTF-8 passes through unchanged and every byte that is
// not part of a valid UTF-8 sequence becomes U+FFFD, so the line is always valid JSON.
void appendJsonString(std::string &out, std::string_view text);

// {"ok":false,"error":MESSAGE} and a line feed.
std::string errorReply(std::string_view message);

// {"ok":true,"loaded":[NAMES]} and a line feed; `names` are written in the order given.
std::string pingReply(const std::vector<std::string> &names);

// {"ok":true} and a line feed.
std::string unloadReply();

// The header {"ok":true,"n":N,"ms":MS,"load_ms":LOAD} followed by one line per text. Carriage
// returns and line feeds inside a text become spaces so that every text stays one line.
std::string translationReply(const std::vector<std::string> &texts, std::uint64_t ms,
                             std::uint64_t loadMs);

}  // namespace zelvan::mt
