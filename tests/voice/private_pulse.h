// A PulseAudio server of the test's own, on a socket in a temporary folder (it never touches the
// desktop's sound): a null output and a pipe source, the default source, that the test feeds
// with speech. While it lives, PULSE_SERVER points this process (and its children) at it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "tests/helpers/temp_dir.h"
#include "voice_testkit.h"

namespace zelvan::test {

class PrivatePulse {
 public:
  // The rate of the pipe source: speech made by espeak-ng comes at this rate.
  static constexpr int kRate = 22050;

  // Without a microphone the server has only the null output, whose monitor is the default
  // source.
  explicit PrivatePulse(bool withMicrophone = true);
  ~PrivatePulse();
  PrivatePulse(const PrivatePulse &) = delete;
  PrivatePulse &operator=(const PrivatePulse &) = delete;

  // Why the server could not start; none when it runs.
  const std::optional<std::string> &problem() const { return problem_; }
  // "PULSE_SERVER=..." for programs started with an environment of their own.
  std::string serverEntry() const { return "PULSE_SERVER=" + server_; }
  // Plays 16-bit mono samples into the source at the pace of real time, on a thread of its own.
  void speak(std::vector<std::int16_t> pcm);
  // Waits until everything spoken has been written.
  void waitSpoken();

 private:
  TempDir dir_;
  std::string server_;
  std::optional<std::string> problem_;
  std::unique_ptr<ChildProcess> daemon_;
  std::optional<ScopedEnv> env_;
  std::thread speaker_;
};

// Vietnamese speech made by espeak-ng, 16-bit mono at PrivatePulse::kRate; none (with the reason
// in problem) when espeak-ng cannot make it.
std::optional<std::vector<std::int16_t>> vietnameseSpeech(const std::string &text,
                                                          std::string &problem);

}  // namespace zelvan::test
