// The one-line JSON replies of the speech helper. Every reply ends with a line feed.
#pragma once

#include <string>
#include <string_view>

namespace zelvan::speech {

// Appends `text` as a JSON string: quote and backslash are escaped, control bytes 0x01-0x1F
// become \u00XX, well-formed UTF-8 is copied as it is and every byte that does not belong to a
// well-formed character becomes U+FFFD, so the reply stays valid JSON.
void appendJsonString(std::string &out, std::string_view text);

std::string readyReply(double loadSeconds);
std::string errorReply(std::string_view message);
std::string silenceReply(double rms, double audioSeconds);

struct Recognised {
  std::string words;
  double conf = 0;
  double rms = 0;
  double audioSeconds = 0;
  double sttSeconds = 0;
};
std::string recognisedReply(const Recognised &r);

}  // namespace zelvan::speech
