/*
 * Runs each voice attempt as a small state machine on the main thread. start moves from idle to
 * listening and warms the helper on the queue. stop moves to busy and sends the samples to the
 * queue for transcription. deliver, posted back to the main loop, returns the controller to idle.
 * cancel increments generation_, so deliver discards a transcription that was already queued.
 * Every return to idle schedules a helper shutdown after kIdleStop, and start cancels it again.
 */
#include "voice/voice_controller.h"

#include "install/voice_files.h"
#include "platform/app_id.h"
#include "voice/polish.h"
#include "voice/voice_error.h"

namespace zelvan {
namespace {

constexpr const char *kNotInstalled = "⚠ Chưa cài giọng nói: Cài đặt zelvan… > Cài giọng nói";
constexpr const char *kRecognitionError = "lỗi nhận giọng nói";

std::shared_ptr<VupaVoice> &sharedVoice() {
  // Kept for the life of the process: sessions and delayed work refer to it to the end.
  static auto *instance = new std::shared_ptr<VupaVoice>();
  return *instance;
}

}  // namespace

VupaVoice &VupaVoice::shared() {
  std::shared_ptr<VupaVoice> &voice = sharedVoice();
  if (!voice) voice = create();
  return *voice;
}

void VupaVoice::setShared(std::shared_ptr<VupaVoice> voice) {
  sharedVoice() = std::move(voice);
}

std::shared_ptr<VupaVoice> VupaVoice::create(VupaVoiceLimits limits) {
  // Plain new is used rather than make_shared because the constructor is private.
  return std::shared_ptr<VupaVoice>(new VupaVoice(limits));
}

Replaceable<std::unique_ptr<VupaAudioSource>()> &VupaVoice::makeSource() {
  static Replaceable<std::unique_ptr<VupaAudioSource>()> factory(makeDefaultSource);
  return factory;
}

VupaVoice::VupaVoice(VupaVoiceLimits limits) : helper_(limits), queue_(appId(".voice")) {}

VupaVoice::~VupaVoice() {
  if (idleStop_) idleStop_->cancel();
  // The shutdown runs on the queue like every other helper call. queue_ is destroyed first and
  // finishes it before helper_ goes.
  queue_.async([this] { helper_.shutdown(); });
}

void VupaVoice::onQueue(std::function<void(VupaVoiceHelper &)> task) {
  queue_.async([this, task = std::move(task)] { task(helper_); });
}

std::optional<std::string> VupaVoice::start(std::weak_ptr<const void> owner) {
  // A start while listening abandons that attempt. A start while busy returns no message and
  // leaves the transcription running.
  if (state_ == State::listening) cancel();
  if (state_ == State::busy) return std::nullopt;
  if (!VupaVoiceFiles::isInstalled()) return kNotInstalled;
  std::unique_ptr<VupaAudioSource> source = makeSource()();
  try {
    source->start();
  } catch (const VupaVoiceError &error) {
    return "⚠ " + error.message;
  }
  source_ = std::move(source);
  // The raw address is kept apart, so ownedBy still matches while the owner is being destroyed and
  // owner_ can no longer be locked.
  ownerId_ = owner.lock().get();
  owner_ = std::move(owner);
  state_ = State::listening;
  if (idleStop_) idleStop_->cancel();
  idleStop_.reset();
  // The model loads while the user speaks; a failure is reported by the transcription.
  queue_.async([this] {
    try {
      helper_.ensureRunning();
    } catch (const VupaVoiceError &) {
    }
  });
  return std::nullopt;
}

void VupaVoice::stop(Completion completion) {
  if (state_ != State::listening || !source_) return;
  std::vector<float> samples = source_->stop();
  source_.reset();
  state_ = State::busy;
  // Captured so that a cancel during transcription makes deliver ignore this result.
  std::uint64_t generation = generation_;
  std::weak_ptr<VupaVoice> weak = weak_from_this();
  // The queued task uses this directly because helper_ outlives every queued task. The main-loop
  // step goes through weak because the controller may be gone by then.
  queue_.async([this, weak, generation, samples = std::move(samples),
                completion = std::move(completion)]() mutable {
    VupaVoiceResult result = transcribe(samples);
    MainLoop::shared().post([weak, generation, result = std::move(result), completion] {
      if (auto self = weak.lock()) self->deliver(generation, result, completion);
    });
  });
}

VupaVoiceResult VupaVoice::transcribe(const std::vector<float> &samples) {
  VupaVoiceResult result;
  try {
    result.info = helper_.transcribe(samples);
  } catch (const VupaVoiceError &error) {
    result.error = error.message;
    return result;
  }
  if (!replyOk(result.info)) {
    // A reply that is not ok carries its own error text, or the generic one when it has none.
    result.error = replyText(result.info, "error").value_or(kRecognitionError);
  }
  return result;
}

void VupaVoice::deliver(std::uint64_t generation, VupaVoiceResult result,
                        const Completion &completion) {
  if (generation != generation_) return;
  if (!result.error) {
    // Polishing happens here on the main thread because polishVoiceText must not run on the queue.
    result.text = polishVoiceText(replyText(result.info, "words").value_or(""));
  }
  state_ = State::idle;
  owner_.reset();
  ownerId_ = nullptr;
  last_ = result;
  scheduleIdleStop();
  if (completion) completion(result);
}

void VupaVoice::cancel() {
  if (source_) source_->cancel();
  source_.reset();
  ++generation_;
  state_ = State::idle;
  owner_.reset();
  ownerId_ = nullptr;
  scheduleIdleStop();
}

void VupaVoice::scheduleIdleStop() {
  if (idleStop_) idleStop_->cancel();
  std::weak_ptr<VupaVoice> weak = weak_from_this();
  idleStop_ = MainLoop::shared().postAfter(kIdleStop, [weak] {
    auto self = weak.lock();
    if (!self || self->state_ != State::idle) return;
    // Reaching this line means the controller is still alive and idle, and the shutdown is queued
    // like any other helper call.
    self->queue_.async([raw = self.get()] { raw->helper_.shutdown(); });
  });
}

}  // namespace zelvan
