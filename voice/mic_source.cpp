#include "voice/mic_source.h"

#include <utility>

#include "platform/paths.h"
#include "voice/pulse_recording.h"
#include "voice/resampler.h"
#include "voice/voice_error.h"

namespace zelvan {

VupaMicSource::VupaMicSource() = default;

VupaMicSource::~VupaMicSource() {
  stop();
}

void VupaMicSource::start() {
  if (environment("ZELVAN_VOICE_NO_MIC") == "1") {
    throw VupaVoiceError("micro bị tắt trong lúc test");
  }
  stop();  // a second start begins a new recording
  auto recording = std::make_unique<PulseRecording>();
  resampler_ = std::make_unique<VupaResampler>(recording->rate(), recording->channels());
  {
    std::lock_guard guard(lock_);
    samples_.clear();
  }
  recording->start([this](std::span<const float> frames) {
    std::vector<float> converted;
    try {
      converted = resampler_->convert(frames);
    } catch (const VupaVoiceError &) {
      return;  // a buffer that cannot be converted is dropped
    }
    std::lock_guard guard(lock_);
    samples_.insert(samples_.end(), converted.begin(), converted.end());
  });
  recording_ = std::move(recording);
}

std::vector<float> VupaMicSource::stop() {
  recording_.reset();  // ends the recording thread; no buffer arrives afterwards
  std::lock_guard guard(lock_);
  return std::exchange(samples_, {});
}

}  // namespace zelvan
