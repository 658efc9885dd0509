#include "voice/mic_source.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>

#include "platform/paths.h"
#include "voice/pulse_default_source.h"
#include "voice/resampler.h"
#include "voice/voice_error.h"

namespace zelvan {
namespace {

constexpr const char *kAppName = "zelvan";
// Frames per read: short enough that stop waits at most a few tens of milliseconds for the
// capture thread, long enough that a read is not a busy loop.
constexpr std::uint32_t kFramesPerRead = 1024;

VupaVoiceError cannotOpen(int error) {
  return VupaVoiceError(std::string("không mở được micro (") + pa_strerror(error) + ")");
}

}  // namespace

VupaMicSource::~VupaMicSource() {
  stop();
}

void VupaMicSource::start() {
  if (environment("ZELVAN_VOICE_NO_MIC") == "1") {
    throw VupaVoiceError("micro bị tắt trong lúc test");
  }
  stop();  // a source is started once, but a second start must not leak the first thread
  pa_sample_spec spec = defaultSourceSpec();
  auto resampler = std::make_unique<VupaResampler>(spec.rate, spec.channels);
  std::uint32_t frameBytes = static_cast<std::uint32_t>(pa_frame_size(&spec));
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = kFramesPerRead * frameBytes;
  int error = 0;
  pa_simple *stream = pa_simple_new(nullptr, kAppName, PA_STREAM_RECORD, nullptr, "Nói thành chữ",
                                    &spec, nullptr, &attributes, &error);
  if (stream == nullptr) throw cannotOpen(error);
  {
    std::lock_guard guard(lock_);
    samples_.clear();
  }
  stopping_ = false;
  thread_ = std::thread(&VupaMicSource::capture, this, stream, std::move(resampler),
                        static_cast<int>(spec.channels));
}

void VupaMicSource::capture(pa_simple *stream, std::unique_ptr<VupaResampler> resampler,
                            int channels) {
  std::vector<float> buffer(static_cast<std::size_t>(kFramesPerRead) *
                            static_cast<std::size_t>(channels));
  while (!stopping_) {
    int error = 0;
    if (pa_simple_read(stream, buffer.data(), buffer.size() * sizeof(float), &error) < 0) break;
    std::vector<float> converted;
    try {
      converted = resampler->convert(buffer);
    } catch (const VupaVoiceError &) {
      continue;  // a buffer that cannot be converted is dropped
    }
    std::lock_guard guard(lock_);
    samples_.insert(samples_.end(), converted.begin(), converted.end());
  }
  pa_simple_free(stream);
}

std::vector<float> VupaMicSource::stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    thread_.join();
  }
  std::lock_guard guard(lock_);
  return std::exchange(samples_, {});
}

}  // namespace zelvan
