// The WAV reader and the resampler over arbitrary file contents.
#include <cstdint>
#include <span>

#include "speech/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto wav = zelvan::speech::parseWav(std::span<const unsigned char>(data, size));
  // Very low rates multiply the sample count by up to 16000; keep each run's memory small.
  if (wav && static_cast<uint64_t>(wav->mono.size()) * 16000 / wav->sampleRate <= (1u << 22)) {
    const auto samples = zelvan::speech::resampleTo16k(wav->mono, wav->sampleRate);
    if (!samples.empty() && (samples.front() < -1.0f || samples.front() > 1.0f)) __builtin_trap();
  }
  return 0;
}
