// Where the speech of one voice attempt comes from. A source is made and started when listening
// starts, stopped (or cancelled) when it ends, then dropped.
#pragma once

#include <memory>
#include <vector>

namespace zelvan {

class VupaAudioSource {
 public:
  virtual ~VupaAudioSource() = default;
  // Begins capturing; throws VupaVoiceError with the text to show the user.
  virtual void start() = 0;
  // Ends capturing and returns every voice sample captured since start; the source is left
  // empty, so a second stop returns nothing.
  virtual std::vector<float> stop() = 0;
  // Ends capturing and discards the samples.
  virtual void cancel() = 0;
};

// The source of a new attempt: the audio file named by ZELVAN_VOICE_TEST_WAV when it is set,
// else the microphone.
std::unique_ptr<VupaAudioSource> makeDefaultSource();

}  // namespace zelvan
