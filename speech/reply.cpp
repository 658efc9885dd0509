#include "speech/reply.h"

#include <cmath>
#include <cstdio>

#include "platform/utf.h"

namespace zelvan::speech {
namespace {

// printf appended to a std::string, whatever its length: an extreme figure (an rms of 1e300)
// prints hundreds of digits, and a cut line would lose its line feed.
template <typename... Args>
void appendFormat(std::string &out, const char *format, Args... args) {
  int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return;
  std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, args...);
  out.resize(at + static_cast<std::size_t>(n));
}

// JSON has no NaN or infinity; a non-finite figure is reported as 0 so the line stays parsable.
double finite(double x) {
  return std::isfinite(x) ? x : 0.0;
}

// Quote and backslash get a backslash, control bytes 0x01-0x1F become \u00XX.
void appendAsciiEscaped(std::string &out, char c) {
  auto byte = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    out += '\\';
    out += c;
  } else if (byte >= 0x01 && byte <= 0x1f) {
    appendFormat(out, "\\u%04x", unsigned(byte));
  } else {
    out += c;
  }
}

}  // namespace

void appendJsonString(std::string &out, std::string_view text) {
  out += '"';
  appendWellFormedUtf8(out, text, appendAsciiEscaped);
  out += '"';
}

std::string readyReply(double loadSeconds) {
  std::string out;
  appendFormat(out, "{\"ok\":true,\"load_s\":%.2f}\n", finite(loadSeconds));
  return out;
}

std::string errorReply(std::string_view message) {
  std::string out = "{\"ok\":false,\"error\":";
  appendJsonString(out, message);
  out += "}\n";
  return out;
}

std::string silenceReply(double rms, double audioSeconds) {
  std::string out;
  appendFormat(out,
               "{\"ok\":true,\"words\":\"\",\"conf\":0,\"rms\":%.4f,\"silence\":true,"
               "\"audio_s\":%.2f,\"stt_s\":0}\n",
               finite(rms), audioSeconds);
  return out;
}

std::string recognisedReply(const Recognised &r) {
  std::string out = "{\"ok\":true,\"words\":";
  appendJsonString(out, r.words);
  appendFormat(out,
               ",\"conf\":%.3f,\"rms\":%.4f,\"silence\":false,\"audio_s\":%.2f,\"stt_s\":%.3f}\n",
               finite(r.conf), finite(r.rms), r.audioSeconds, r.sttSeconds);
  return out;
}

}  // namespace zelvan::speech
