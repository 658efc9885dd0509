/*
 * VoiceInstall builds a voice folder that passes the install check. tone makes interleaved sine
 * samples, and writeWav stores float frames as a 16-bit PCM WAV through libsndfile.
 */
#include "voice_testkit.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include <sndfile.h>

#include "install/voice_files.h"

namespace zelvan::test {
VoiceInstall::VoiceInstall() : env_("ZELVAN_VOICE_DIR", dir_.path()) {
  // lib links to the fake library folder. The four model files hold the same short text, and tests
  // delete single ones to spoil the install.
  std::filesystem::create_directory_symlink(ZELVAN_FAKE_SHERPA_DIR, dir_ / "lib");
  std::filesystem::create_directories(dir_ / "model");
  for (const char *name : {"encoder.onnx", "decoder.onnx", "joiner.onnx", "tokens.txt"}) {
    dir_.write(std::string("model/") + name, "stand-in");
  }
  // The marker is written exactly as expectedMarker gives it, the only form the install check
  // accepts.
  dir_.write("installed.txt", VupaVoiceFiles::expectedMarker(VupaVoicePins::pinned()));
}

std::vector<float> tone(double frequency, double rate, int channels, double seconds,
                        float amplitude) {
  // The frame count is truncated: 1.0 s at 22050 Hz gives 22050 frames, and 0.5 s at 48000 Hz
  // gives 24000.
  auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    auto value =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    // Every channel gets the same value, interleaved frame by frame.
    for (int c = 0; c < channels; ++c) out.push_back(value);
  }
  return out;
}

bool writeWav(const std::string &path, const std::vector<float> &frames, int rate, int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // frames holds interleaved samples, so the count is size / channels: 2 s of stereo at 44100 Hz
  // is 176400 / 2 = 88200.
  auto count = static_cast<sf_count_t>(frames.size()) / channels;
  bool written = sf_writef_float(file, frames.data(), count) == count;
  // sf_close runs even after a short write, and the result is true only when both succeeded.
  return sf_close(file) == 0 && written;
}

}  // namespace zelvan::test
