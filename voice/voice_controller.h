// The voice controller: one per process. A typing session asks it to start listening, to stop
// and transcribe, or to cancel; it owns the audio source of the attempt, the speech helper
// client and the serial queue on which every helper call runs, so the main thread never waits
// for the helper. Each result reaches the session on the main loop, already cased and fixed,
// unless the attempt was cancelled meanwhile. The helper is stopped after ten idle minutes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/main_loop.h"
#include "platform/replaceable.h"
#include "platform/serial_queue.h"
#include "voice/audio_source.h"
#include "voice/voice_helper.h"

namespace zelvan {

// The outcome of one voice attempt.
struct VupaVoiceResult {
  std::string text;                  // the recognised text, cased and fixed; "" for none
  std::optional<std::string> error;  // a text for the user; none on success
  nlohmann::json info = nlohmann::json::object();  // the helper's reply; empty when not asked
};

class VupaVoice : public std::enable_shared_from_this<VupaVoice> {
 public:
  enum class State { idle, listening, busy };
  using Completion = std::function<void(const VupaVoiceResult &)>;

  static constexpr auto kIdleStop = std::chrono::seconds(600);

  // The controller of the process, made on first use and kept. Main thread only.
  static VupaVoice &shared();
  // Installs a controller as the process's (tests install one with short time limits); null
  // makes a fresh default one on next use.
  static void setShared(std::shared_ptr<VupaVoice> voice);
  // A controller of its own (tests and benchmarks).
  static std::shared_ptr<VupaVoice> create(VupaVoiceLimits limits = {});
  // Makes the source of each attempt; the default is makeDefaultSource.
  static Replaceable<std::unique_ptr<VupaAudioSource>()> &makeSource();

  ~VupaVoice();
  VupaVoice(const VupaVoice &) = delete;
  VupaVoice &operator=(const VupaVoice &) = delete;

  // Begins listening for owner; a message for the user when it cannot ("⚠ ..."), none when
  // listening started or a transcription is still running.
  std::optional<std::string> start(std::weak_ptr<const void> owner);
  // Ends listening and transcribes; the completion gets the result on the main loop unless a
  // cancel comes first. Nothing happens unless listening.
  void stop(Completion completion);
  // Abandons the current attempt, whatever its state.
  void cancel();

  State state() const { return state_; }
  // Whether owner started the current attempt (also while it is being destroyed).
  bool ownedBy(const void *owner) const { return owner != nullptr && ownerId_ == owner; }
  const std::optional<VupaVoiceResult> &last() const { return last_; }
  // Waits until every queued helper call has run (tests, benchmarks; never on the queue).
  void drain() { queue_.drain(); }
  // Runs a task on the helper's queue (tests and benchmarks look at the helper there).
  void onQueue(std::function<void(VupaVoiceHelper &)> task);

 private:
  explicit VupaVoice(VupaVoiceLimits limits);
  void deliver(std::uint64_t generation, VupaVoiceResult result, const Completion &completion);
  void scheduleIdleStop();
  VupaVoiceResult transcribe(const std::vector<float> &samples);

  State state_ = State::idle;
  std::weak_ptr<const void> owner_;
  const void *ownerId_ = nullptr;  // owner_'s address, for ownedBy
  std::unique_ptr<VupaAudioSource> source_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<WorkItem> idleStop_;
  std::optional<VupaVoiceResult> last_;
  VupaVoiceHelper helper_;  // touched only on queue_
  SerialQueue queue_;       // declared last: it finishes its tasks before the helper goes
};

}  // namespace zelvan
