/*
 * Reads a whole audio file with libsndfile when start is called and keeps the samples until stop
 * hands them over. A file that is already mono at kVoiceSampleRate is copied as it is. Any other
 * file passes chunk by chunk through a VupaResampler built from its rate and channel count.
 */
#include "voice/wav_source.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "voice/resampler.h"
#include "voice/voice_error.h"

namespace zelvan {
namespace {

constexpr const char *kUnreadable = "không đọc được tệp âm thanh";
// The speech helper takes at most ten minutes of speech.
constexpr double kMaxSeconds = 600;
// Frames per read; the chunk buffer holds this many frames times the channel count in floats.
constexpr sf_count_t kChunkFrames = 4096;

struct CloseFile {
  void operator()(SNDFILE *file) const { sf_close(file); }
};
using File = std::unique_ptr<SNDFILE, CloseFile>;

// Opens without blocking (a FIFO in the file's place must not hang the caller) and only a
// regular file.
File openAudio(const std::filesystem::path &path, SF_INFO &info) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw VupaVoiceError(path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw VupaVoiceError(kUnreadable);
  }
  // Passing 1 hands the descriptor to libsndfile, so it is closed together with the file.
  File file(sf_open_fd(fd, SFM_READ, &info, 1));
  if (!file) throw VupaVoiceError(sf_strerror(nullptr));
  return file;
}

}  // namespace

void VupaWavSource::start() {
  SF_INFO info{};
  File file = openAudio(path_, info);
  // Duration is frames over rate: 30,000,000 frames at 44100 Hz is about 680 s, which is rejected.
  if (info.channels < 1 || info.samplerate < 1 ||
      static_cast<double>(info.frames) / info.samplerate > kMaxSeconds) {
    throw VupaVoiceError(kUnreadable);
  }
  bool asIs = info.samplerate == kVoiceSampleRate && info.channels == 1;
  std::optional<VupaResampler> resampler;
  if (!asIs) resampler.emplace(info.samplerate, info.channels);
  std::vector<float> samples;
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  // The loop stops when a read returns no frames, at the end or on an error, so the error is
  // checked after it.
  while (sf_count_t frames = sf_readf_float(file.get(), chunk.data(), kChunkFrames)) {
    std::span<const float> read(chunk.data(), static_cast<std::size_t>(frames * info.channels));
    if (asIs) {
      samples.insert(samples.end(), read.begin(), read.end());
    } else {
      std::vector<float> converted = resampler->convert(read);
      samples.insert(samples.end(), converted.begin(), converted.end());
    }
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) throw VupaVoiceError(sf_strerror(file.get()));
  // samples_ changes only after the whole file has been read, so a throw leaves the previous
  // samples in place.
  samples_ = std::move(samples);
}

std::vector<float> VupaWavSource::stop() {
  // The exchange leaves samples_ empty, so a second stop returns nothing.
  return std::exchange(samples_, {});
}

}  // namespace zelvan
