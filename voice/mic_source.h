// The microphone as a voice source: the default PulseAudio source, recorded on a thread of its
// own in the source's own format and converted to voice samples buffer by buffer, so that stop
// only hands over what was built.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "voice/audio_source.h"

namespace zelvan {

class PulseRecording;
class VupaResampler;

class VupaMicSource final : public VupaAudioSource {
 public:
  VupaMicSource();
  ~VupaMicSource() override;
  VupaMicSource(const VupaMicSource &) = delete;
  VupaMicSource &operator=(const VupaMicSource &) = delete;

  // Throws VupaVoiceError: "micro bị tắt trong lúc test" when ZELVAN_VOICE_NO_MIC is "1",
  // "không thấy micro nào" without a source to record from, "không mở được micro (...)" when
  // the sound server cannot be reached or refuses.
  void start() override;
  // Returns at once, also when the source has stopped delivering audio.
  std::vector<float> stop() override;
  void cancel() override { stop(); }

 private:
  std::unique_ptr<PulseRecording> recording_;
  std::unique_ptr<VupaResampler> resampler_;  // used on the recording thread only
  std::mutex lock_;                           // guards samples_
  std::vector<float> samples_;
};

}  // namespace zelvan
