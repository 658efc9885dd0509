// Turns one stream of captured or decoded audio (interleaved floats at any rate and channel
// count) into voice samples: every channel mixed down, then resampled to 16 kHz. The filter state
// is kept from buffer to buffer, so a stream cut into buffers sounds as it would whole.
#pragma once

#include <span>
#include <vector>

#include "voice/voice_error.h"

struct SRC_STATE_tag;

namespace zelvan {

class VupaResampler {
 public:
  // Throws VupaVoiceError when the format cannot be converted (no channel, a rate out of range).
  VupaResampler(double sampleRate, int channels);
  ~VupaResampler();
  VupaResampler(const VupaResampler &) = delete;
  VupaResampler &operator=(const VupaResampler &) = delete;

  // The voice samples of the next buffer of interleaved frames (a trailing partial frame is
  // ignored); a few are held back for the next buffer by the filter. Throws VupaVoiceError when
  // the conversion fails.
  std::vector<float> convert(std::span<const float> interleaved);

 private:
  SRC_STATE_tag *conv_ = nullptr;
  double ratio_;
  int channels_;
  std::vector<float> mono_;
};

}  // namespace zelvan
