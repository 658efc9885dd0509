// Recording from the default PulseAudio source (PipeWire desktops serve it through
// pipewire-pulse) in the source's own format, on a thread of its own. The thread waits on the
// server's socket and can be woken at any time, so ending a recording never waits for audio
// that may not come (a suspended or silent source).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <thread>

struct pa_mainloop;
struct pa_context;
struct pa_stream;

namespace zelvan {

class PulseRecording {
 public:
  // Interleaved float frames as they arrive, and their channel count and rate; on the recording
  // thread.
  using Consumer = std::function<void(std::span<const float> frames)>;

  // Connects to the server (within a few seconds) and finds the default source; throws
  // VupaVoiceError: "không thấy micro nào" when there is none, or only the monitor of an output;
  // "không mở được micro (...)" when the server cannot be reached or refuses to record.
  PulseRecording();
  // Ends the recording if it runs, then disconnects.
  ~PulseRecording();
  PulseRecording(const PulseRecording &) = delete;
  PulseRecording &operator=(const PulseRecording &) = delete;

  double rate() const { return rate_; }
  int channels() const { return channels_; }
  // Starts recording, handing every buffer to consume on the recording thread; throws
  // VupaVoiceError "không mở được micro (...)".
  void start(Consumer consume);
  // Ends the recording; consume is not called afterwards. Returns at once.
  void stop();

 private:
  void run();
  void await(const std::function<bool()> &done);
  [[noreturn]] void fail();
  static void onReadable(pa_stream *stream, std::size_t bytes, void *self);

  // Freed also when the constructor fails half-way.
  struct FreeLoop {
    void operator()(pa_mainloop *loop) const;
  };
  struct EndContext {
    void operator()(pa_context *context) const;
  };
  std::unique_ptr<pa_mainloop, FreeLoop> loop_;
  std::unique_ptr<pa_context, EndContext> context_;
  pa_stream *stream_ = nullptr;
  double rate_ = 0;
  int channels_ = 0;
  Consumer consume_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace zelvan
