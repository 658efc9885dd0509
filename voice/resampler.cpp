/*
 * Wraps one libsamplerate converter that turns interleaved frames into mono 16 kHz samples.
 * convert averages each frame's channels, then runs the mono buffer through the same converter
 * state every time. The ratio is fixed at construction: 48000 Hz gives 1/3.
 */
#include "voice/resampler.h"

#include <samplerate.h>

#include <cmath>
#include <string>

namespace zelvan {
namespace {

constexpr const char *kCannotConvert = "định dạng âm thanh không đổi được";

}  // namespace

VupaResampler::VupaResampler(double sampleRate, int channels)
    : ratio_(sampleRate > 0 ? kVoiceSampleRate / sampleRate : 0), channels_(channels) {
  if (channels < 1 || !std::isfinite(ratio_) || src_is_valid_ratio(ratio_) == 0) {
    throw VupaVoiceError(kCannotConvert);
  }
  int error = 0;
  // Speech needs little above 8 kHz; the medium sinc filter keeps it clean at a low cost.
  conv_ = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error);
  if (conv_ == nullptr) throw VupaVoiceError(kCannotConvert);
}

VupaResampler::~VupaResampler() {
  src_delete(conv_);
}

std::vector<float> VupaResampler::convert(std::span<const float> interleaved) {
  auto channels = static_cast<std::size_t>(channels_);
  std::size_t frames = interleaved.size() / channels;
  mono_.assign(frames, 0.0f);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (std::size_t c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
    mono_[f] = sum / static_cast<float>(channels);
  }
  // Room for the expected output plus 1024 spare. For example, 1024 frames at 48 kHz expect 341,
  // so out starts at 1365 entries and is cut to output_frames_gen.
  std::vector<float> out(static_cast<std::size_t>(std::floor(frames * ratio_)) + 1024);
  SRC_DATA data{};
  data.data_in = mono_.data();
  data.input_frames = static_cast<long>(frames);
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.end_of_input = 0;  // never the end: the filter keeps its history for the next buffer
  data.src_ratio = ratio_;
  if (int error = src_process(conv_, &data); error != 0) {
    throw VupaVoiceError(std::string("đổi âm thanh lỗi (") + src_strerror(error) + ")");
  }
  out.resize(static_cast<std::size_t>(data.output_frames_gen));
  return out;
}

}  // namespace zelvan
