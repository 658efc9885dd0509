// Small WAV files built chunk by chunk, so that tests can write well-formed and broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvan::speech::test {

inline void putLe(std::string &out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline std::string chunk(const std::string &id, const std::string &body) {
  std::string out = id;
  putLe(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

inline std::string fmtChunk(int channels, uint32_t rate, int bits) {
  std::string body;
  putLe(body, 1, 2);  // PCM
  putLe(body, static_cast<uint32_t>(channels), 2);
  putLe(body, rate, 4);
  putLe(body, rate * static_cast<uint32_t>(channels * bits / 8), 4);
  putLe(body, static_cast<uint32_t>(channels * bits / 8), 2);
  putLe(body, static_cast<uint32_t>(bits), 2);
  return chunk("fmt ", body);
}

inline std::string dataChunk(const std::vector<int16_t> &samples) {
  std::string body;
  for (int16_t s : samples) putLe(body, static_cast<uint16_t>(s), 2);
  return chunk("data", body);
}

inline std::string riff(const std::string &chunks) {
  std::string out = "RIFF";
  putLe(out, static_cast<uint32_t>(chunks.size() + 4), 4);
  return out + "WAVE" + chunks;
}

// A 16-bit PCM file: header, then the interleaved samples.
inline std::string wavFile(int channels, uint32_t rate, const std::vector<int16_t> &samples) {
  return riff(fmtChunk(channels, rate, 16) + dataChunk(samples));
}

}  // namespace zelvan::speech::test
