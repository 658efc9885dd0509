// The microphone as a voice source: the default PulseAudio source (PipeWire desktops serve it
// through pipewire-pulse), captured on a thread of its own in the source's own format and
// converted to voice samples buffer by buffer, so that stop only hands over what was built.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "voice/audio_source.h"

struct pa_simple;

namespace zelvan {

class VupaResampler;

class VupaMicSource final : public VupaAudioSource {
 public:
  VupaMicSource() = default;
  ~VupaMicSource() override;
  VupaMicSource(const VupaMicSource &) = delete;
  VupaMicSource &operator=(const VupaMicSource &) = delete;

  // Throws VupaVoiceError: "micro bị tắt trong lúc test" when ZELVAN_VOICE_NO_MIC is "1",
  // "không thấy micro nào" without a source to record from, "không mở được micro (...)" when
  // the sound server refuses.
  void start() override;
  std::vector<float> stop() override;
  void cancel() override { stop(); }

 private:
  // The capture thread: reads buffers until told to stop or the stream fails.
  void capture(pa_simple *stream, std::unique_ptr<VupaResampler> resampler, int channels);

  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;  // guards samples_
  std::vector<float> samples_;
};

}  // namespace zelvan
