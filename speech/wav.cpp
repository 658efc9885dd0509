#include "speech/wav.h"

#include <cstring>
#include <new>

#include "platform/regular_file.h"
#include "speech/analysis.h"

namespace zelvan::speech {
namespace {

constexpr std::size_t kMinFileBytes = 45;
// Ten minutes of 16-bit stereo at 192 kHz; a larger file is refused unread.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(512) << 20;
// Sample rates of real recordings; a header claiming 1 Hz would make a small file into
// hundreds of millions of samples.
constexpr uint32_t kMinRate = 4000;
constexpr uint32_t kMaxRate = 192000;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtBytes = 16;

uint32_t le32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char *p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Format {
  int channels = 0;
  uint32_t rate = 0;
  int bits = 0;
};

// The data chunk as found by the walk, clipped to the bytes the file holds.
struct Data {
  const unsigned char *bytes = nullptr;
  std::size_t length = 0;
};

// Walks the chunks after the RIFF header: every complete "fmt " chunk sets the format, the first
// "data" chunk ends the walk. A "fmt " chunk cut off by the end of the file is ignored.
std::optional<Data> walkChunks(std::span<const unsigned char> file, Format &format) {
  std::size_t pos = 12;
  while (file.size() - pos >= kChunkHeader) {
    const unsigned char *header = file.data() + pos;
    const uint32_t size = le32(header + 4);
    const std::size_t body = pos + kChunkHeader;
    if (std::memcmp(header, "data", 4) == 0) {
      return Data{file.data() + body, std::min<std::size_t>(size, file.size() - body)};
    }
    if (std::memcmp(header, "fmt ", 4) == 0 && size >= kFmtBytes &&
        file.size() - body >= kFmtBytes) {
      format = {le16(file.data() + body + 2), le32(file.data() + body + 4),
                le16(file.data() + body + 14)};
    }
    const std::size_t next = static_cast<std::size_t>(size) + (size & 1u);
    if (file.size() - body < next) break;
    pos = body + next;
  }
  return std::nullopt;
}

std::vector<float> mixDown(const Data &data, int channels) {
  const std::size_t frames = data.length / (2 * static_cast<std::size_t>(channels));
  std::vector<float> mono(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const unsigned char *p = data.bytes + f * 2 * static_cast<std::size_t>(channels);
    double sum = 0;
    for (int c = 0; c < channels; ++c)
      sum += static_cast<int16_t>(le16(p + 2 * static_cast<std::size_t>(c))) / 32768.0;
    mono[f] = static_cast<float>(sum / channels);
  }
  return mono;
}

}  // namespace

std::optional<WavAudio> parseWav(std::span<const unsigned char> file) {
  if (file.size() < kMinFileBytes || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Format format;
  auto data = walkChunks(file, format);
  if (!data || format.bits != 16 || format.channels < 1 || format.rate < kMinRate ||
      format.rate > kMaxRate) {
    return std::nullopt;
  }
  // The length at 16 kHz is checked before anything is allocated.
  const uint64_t frames = data->length / (2 * static_cast<uint64_t>(format.channels));
  if (frames * static_cast<uint64_t>(kSampleRate) / format.rate > uint64_t(kMaxSamples)) {
    return std::nullopt;
  }
  return WavAudio{format.channels, format.rate, mixDown(*data, format.channels)};
}

std::vector<float> resampleTo16k(const std::vector<float> &in, uint32_t rate) {
  if (rate == static_cast<uint32_t>(kSampleRate)) return in;
  const uint64_t frames = in.size();
  const uint64_t m = frames * static_cast<uint64_t>(kSampleRate) / rate;
  if (m > std::vector<float>().max_size()) throw std::bad_alloc();
  std::vector<float> out(m);
  for (uint64_t i = 0; i < m; ++i) {
    const double r = m < 2 ? 0.0
                           : static_cast<double>(i) * static_cast<double>(frames - 1) /
                                 static_cast<double>(m - 1);
    const auto k = static_cast<std::size_t>(r);
    out[i] = k + 1 < frames
                 ? static_cast<float>(in[k] + (in[k + 1] - in[k]) * (r - static_cast<double>(k)))
                 : in[k];
  }
  return out;
}

std::optional<std::vector<float>> readWav16k(const std::string &path) {
  const auto bytes = readRegularFile(path, kMaxFileBytes);
  if (!bytes) return std::nullopt;
  try {
    auto wav = parseWav({reinterpret_cast<const unsigned char *>(bytes->data()), bytes->size()});
    if (!wav) return std::nullopt;
    return resampleTo16k(wav->mono, wav->sampleRate);
  } catch (const std::bad_alloc &) {
    return std::nullopt;
  }
}

}  // namespace zelvan::speech
