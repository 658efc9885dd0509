// Reading of 16-bit PCM WAV files into 16 kHz mono samples for once mode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvan::speech {

struct WavAudio {
  int channels = 0;
  uint32_t sampleRate = 0;
  std::vector<float> mono;  // one sample per frame: the mean of its channels, in [-1, 1)
};

// Parses a whole RIFF/WAVE file held in memory; none when it is no usable 16-bit PCM file, its
// sample rate lies outside 4,000 to 192,000 Hz or it holds more than ten minutes of audio.
std::optional<WavAudio> parseWav(std::span<const unsigned char> file);

// Linear interpolation of `in` to floor(size * 16000 / rate) samples.
std::vector<float> resampleTo16k(const std::vector<float> &in, uint32_t rate);

// Reads, parses and resamples the file at `path`; none when it cannot be read or used, is no
// regular file or is larger than 512 MiB (or memory runs out).
std::optional<std::vector<float>> readWav16k(const std::string &path);

}  // namespace zelvan::speech
