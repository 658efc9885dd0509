// What voice tests share: an installed voice folder whose library is the stand-in speech library
// (its recognised text chosen through ZELVAN_FAKE_TEXT), audio sources with chosen samples, and
// generated tones.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "tests/helpers/temp_dir.h"
#include "voice/audio_source.h"
#include "voice/voice_error.h"

namespace zelvan::test {

using zelvan::testing::ScopedEnv;

// A voice folder as the installer leaves it (ZELVAN_VOICE_DIR points at it while it lives): the
// stand-in library in lib/, stand-in model files and tokens.txt in model/, the marker.
class VoiceInstall {
 public:
  VoiceInstall();
  const TempDir &dir() const { return dir_; }
  std::string path(const std::string &name) const { return dir_ / name; }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// Interleaved frames of a sine tone, the same in every channel.
std::vector<float> tone(double frequency, double rate, int channels, double seconds,
                        float amplitude = 0.3f);

// Writes interleaved frames as a 16-bit PCM WAV file; false when it cannot be written.
bool writeWav(const std::string &path, const std::vector<float> &frames, int rate,
              int channels = 1);

// A source whose stop returns the given samples, or whose start fails with the given text.
class FixedSource final : public VupaAudioSource {
 public:
  explicit FixedSource(std::vector<float> samples, std::optional<std::string> failure = {})
      : samples_(std::move(samples)), failure_(std::move(failure)) {}
  void start() override {
    if (failure_) throw VupaVoiceError(*failure_);
  }
  std::vector<float> stop() override { return std::exchange(samples_, {}); }
  void cancel() override { samples_.clear(); }

 private:
  std::vector<float> samples_;
  std::optional<std::string> failure_;
};

// Half a second of speech-loud tone: enough for the helper to decode rather than call silence.
inline std::vector<float> speechSamples() {
  return tone(440, 16000, 1, 0.5);
}

}  // namespace zelvan::test
