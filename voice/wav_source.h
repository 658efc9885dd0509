// An audio file as a voice source, read whole when listening starts (tests, and trying voice
// typing without a microphone). Any format libsndfile reads is taken and converted.
#pragma once

#include <filesystem>
#include <vector>

#include "voice/audio_source.h"

namespace zelvan {

class VupaWavSource final : public VupaAudioSource {
 public:
  explicit VupaWavSource(std::filesystem::path path) : path_(std::move(path)) {}

  // Throws VupaVoiceError: the file's problem as libsndfile says it, or "không đọc được tệp âm
  // thanh" for a file that is no regular file or longer than ten minutes.
  void start() override;
  std::vector<float> stop() override;
  void cancel() override { samples_.clear(); }

 private:
  std::filesystem::path path_;
  std::vector<float> samples_;
};

}  // namespace zelvan
