/*
 * Chooses the audio source of each attempt: the WAV file named by ZELVAN_VOICE_TEST_WAV when it is
 * set, otherwise the microphone.
 */
#include "voice/audio_source.h"

#include "platform/paths.h"
#include "voice/mic_source.h"
#include "voice/wav_source.h"

namespace zelvan {

std::unique_ptr<VupaAudioSource> makeDefaultSource() {
  if (auto wav = environment("ZELVAN_VOICE_TEST_WAV")) return std::make_unique<VupaWavSource>(*wav);
  return std::make_unique<VupaMicSource>();
}

}  // namespace zelvan
