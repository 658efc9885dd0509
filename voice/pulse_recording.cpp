/*
 * Records the default PulseAudio source on a private mainloop. The constructing thread drives that
 * loop first, and a recording thread of its own drives it afterwards. The constructor connects,
 * waits for the context and asks for the default source's rate and channels, skipping monitors.
 * start opens a float stream in that format and waits on the calling thread until it is ready;
 * only then does it hand the loop to run. onReadable passes each fragment to the consumer on that
 * thread. stop sets stopping_, wakes the loop and joins it, after which the destructor tears down
 * the stream, then the context and loop through their deleters.
 */
#include "voice/pulse_recording.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <chrono>
#include <optional>
#include <string>

#include "voice/voice_error.h"

namespace zelvan {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(3);
constexpr const char *kNoMicrophone = "không thấy micro nào";
// Frames per buffer: ending a recording loses at most this much, about 20 ms.
constexpr std::uint32_t kFramesPerBuffer = 1024;

// The default source's format, filled by the server's callbacks.
struct SourceQuery {
  bool done = false;
  std::optional<pa_sample_spec> format;
};

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *data) {
  auto *query = static_cast<SourceQuery *>(data);
  if (eol != 0) {
    query->done = true;
    return;
  }
  // The monitor of an output records what the computer plays, not what the user says.
  if (info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX)
    query->format = info->sample_spec;
}

void onServerInfo(pa_context *context, const pa_server_info *info, void *data) {
  auto *query = static_cast<SourceQuery *>(data);
  const char *name = info != nullptr ? info->default_source_name : nullptr;
  pa_operation *operation =
      name != nullptr && *name != '\0'
          ? pa_context_get_source_info_by_name(context, name, onSourceInfo, query)
          : nullptr;
  if (operation == nullptr) {
    query->done = true;
    return;
  }
  pa_operation_unref(operation);
}

}  // namespace

void PulseRecording::FreeLoop::operator()(pa_mainloop *loop) const {
  pa_mainloop_free(loop);
}

void PulseRecording::EndContext::operator()(pa_context *context) const {
  pa_context_disconnect(context);
  pa_context_unref(context);
}

PulseRecording::PulseRecording()
    : loop_(pa_mainloop_new()),
      context_(pa_context_new(pa_mainloop_get_api(loop_.get()), "zelvan")) {
  // A connect that fails at once throws here, before any wait.
  if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) fail();
  await([this] { return pa_context_get_state(context_.get()) == PA_CONTEXT_READY; });
  SourceQuery query;
  pa_operation *operation = pa_context_get_server_info(context_.get(), onServerInfo, &query);
  if (operation == nullptr) fail();
  pa_operation_unref(operation);
  // Every callback of this query runs inside await's dispatch on this thread, so query can live on
  // the stack.
  await([&query] { return query.done; });
  if (!query.format || query.format->rate == 0 || query.format->channels == 0) {
    throw VupaVoiceError(kNoMicrophone);
  }
  rate_ = query.format->rate;
  channels_ = query.format->channels;
}

PulseRecording::~PulseRecording() {
  // The thread is joined before the stream is disconnected, so no callback runs while the stream
  // is being torn down.
  stop();
  if (stream_ != nullptr) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
}

void PulseRecording::fail() {
  throw VupaVoiceError(std::string("không mở được micro (") +
                       pa_strerror(pa_context_errno(context_.get())) + ")");
}

// Runs the loop on the calling thread until done(); throws when the server fails or is too slow.
void PulseRecording::await(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  while (!done()) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()))) fail();
    // stream_ is null until start makes it, so the waits in the constructor check only the
    // context.
    if (stream_ != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) fail();
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw VupaVoiceError("không mở được micro (hết thời gian chờ)");
    if (pa_mainloop_prepare(loop_.get(), static_cast<int>(left.count())) < 0 ||
        pa_mainloop_poll(loop_.get()) < 0 || pa_mainloop_dispatch(loop_.get()) < 0) {
      fail();
    }
  }
}

void PulseRecording::start(Consumer consume) {
  pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate_),
                        static_cast<std::uint8_t>(channels_)};
  if (pa_sample_spec_valid(&format) == 0) throw VupaVoiceError(kNoMicrophone);
  stream_ = pa_stream_new(context_.get(), "Nói thành chữ", &format, nullptr);
  if (stream_ == nullptr) fail();
  consume_ = std::move(consume);
  pa_stream_set_read_callback(stream_, onReadable, this);
  pa_buffer_attr attributes{};
  // A maxlength of -1 leaves the server's default maximum. fragsize asks for buffers of
  // kFramesPerBuffer frames; for stereo float that is 1024 × 8 = 8192 bytes.
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(kFramesPerBuffer * pa_frame_size(&format));
  // PA_STREAM_ADJUST_LATENCY asks the server to size its latency from fragsize, so buffers arrive
  // about that often.
  if (pa_stream_connect_record(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY) < 0) {
    fail();
  }
  await([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; });
  // Reset after the stream is ready and before the thread starts, so the flag left by an earlier
  // stop does not end the new thread at once.
  stopping_ = false;
  thread_ = std::thread(&PulseRecording::run, this);
}

void PulseRecording::run() {
  while (!stopping_ && PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
    // Blocks until the server sends an event or stop calls pa_mainloop_wakeup; a failing iterate
    // also ends the thread.
    if (pa_mainloop_iterate(loop_.get(), 1, nullptr) < 0) break;
  }
}

void PulseRecording::stop() {
  // Nothing happens before start or after an earlier stop, because join leaves thread_ unjoinable
  // and a repeated call returns here.
  if (!thread_.joinable()) return;
  stopping_ = true;
  pa_mainloop_wakeup(loop_.get());
  thread_.join();
}

void PulseRecording::onReadable(pa_stream *stream, std::size_t, void *self) {
  auto *recording = static_cast<PulseRecording *>(self);
  const void *data = nullptr;
  std::size_t bytes = 0;
  // Drains every fragment available now. Each peek is followed by a drop, holes included, or the
  // same data would be peeked again.
  while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 &&
         bytes > 0) {
    // A hole in the stream (data null) is skipped; the recording goes on after it.
    if (data != nullptr && !recording->stopping_) {
      // The format is forced to float in start, so the fragment's bytes become bytes /
      // sizeof(float) samples: 8192 bytes give 2048 floats, which is 1024 stereo frames.
      recording->consume_({static_cast<const float *>(data), bytes / sizeof(float)});
    }
    pa_stream_drop(stream);
  }
}

}  // namespace zelvan
