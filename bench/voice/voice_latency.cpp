// Voice typing, timed: from the second press of the voice hotkey to the text at the caret, with
// the real zelvanVoice on the stand-in speech library, split into capture stop, the helper's
// gate and trim (measured in process on the same samples), the helper round trip and fixing; and
// the memory that a minute of listening holds.
//
//   bench_voice_latency [ROUNDS]   (default 30)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "host/controller.h"
#include "install/voice_files.h"
#include "platform/defaults.h"
#include "platform/main_loop.h"
#include "platform/testing/manual_main_loop.h"
#include "platform/testing/scripted_text_field.h"
#include "speech/analysis.h"
#include "voice/polish.h"
#include "voice/resampler.h"
#include "voice/voice_controller.h"

namespace {

using namespace zelvan;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Speech-like audio at 16 kHz: voiced bursts with short pauses, a little room noise.
std::vector<float> speechLike(double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kVoiceSampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double t = static_cast<double>(i) / kVoiceSampleRate;
    bool voiced = t >= 0.5 && t < seconds - 0.5 && std::fmod(t, 0.5) < 0.35;
    double voice = voiced ? 0.3 * std::sin(2 * std::numbers::pi * 180 * t) : 0;
    samples[i] = static_cast<float>(voice + 0.002 * std::sin(i * 1.7));
  }
  return samples;
}

// Hands over the prepared samples when listening stops, as a microphone source does.
class PreparedSource final : public VupaAudioSource {
 public:
  explicit PreparedSource(std::vector<float> samples) : samples_(std::move(samples)) {}
  void start() override {}
  std::vector<float> stop() override { return std::exchange(samples_, {}); }
  void cancel() override { samples_.clear(); }

 private:
  std::vector<float> samples_;
};

// A voice folder with the stand-in library and model, for this run.
std::filesystem::path installStandIn() {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelvan-voice-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "model");
  std::filesystem::create_directory_symlink(ZELVAN_FAKE_SHERPA_DIR, dir / "lib");
  for (const char *name : {"encoder.onnx", "decoder.onnx", "joiner.onnx", "tokens.txt"}) {
    std::ofstream(dir / "model" / name) << "stand-in";
  }
  std::ofstream(dir / "installed.txt") << VupaVoiceFiles::expectedMarker(VupaVoicePins::pinned());
  ::setenv("ZELVAN_VOICE_DIR", dir.c_str(), 1);
  ::setenv("ZELVAN_VOICE_HELPER", ZELVAN_VOICE_BIN, 1);
  ::setenv("ZELVAN_FAKE_TEXT", "XIN CHÀO CÁC BẠN HÔM NAY TRỜI ĐẸP QUÁ", 1);
  return dir;
}

void latency(int rounds, double seconds) {
  auto loop = std::make_shared<ManualMainLoop>();
  MainLoop::setShared(loop);
  Defaults::setStandard(std::make_shared<MemoryDefaults>());
  std::vector<float> samples = speechLike(seconds);
  Replaceable<std::unique_ptr<VupaAudioSource>()>::Scoped source(
      VupaVoice::makeSource(), [&samples] { return std::make_unique<PreparedSource>(samples); });
  ScriptedTextField field;
  VupaInputController controller;
  controller.activateServer(&field);
  VupaKeyEvent hotkey = VupaKeyEvent::keyDown(9, VupaMod::Control | VupaMod::Option, "\x16");
  VupaVoice &voice = VupaVoice::shared();

  std::vector<double> stop, gate, roundTrip, fixing, total;
  for (int round = 0; round <= rounds; ++round) {
    controller.handleEvent(hotkey, &field);
    voice.drain();  // the helper is up (warmed while listening)
    auto pressed = Clock::now();
    controller.handleEvent(hotkey, &field);
    double stopped = msSince(pressed);
    auto queued = Clock::now();
    voice.drain();
    double helper = msSince(queued);
    auto delivered = Clock::now();
    loop->runUntilIdle();
    double polished = msSince(delivered);
    double whole = msSince(pressed);
    auto analysed = Clock::now();
    double rms = speech::rootMeanSquare(samples);
    speech::TrimSpan span = speech::trimSilence(samples);
    double analysis = msSince(analysed);
    if (round == 0 || rms < 0 || span.length == 0) continue;  // the first round loads the helper
    stop.push_back(stopped);
    gate.push_back(analysis);
    roundTrip.push_back(helper);
    fixing.push_back(polished);
    total.push_back(whole);
  }
  std::printf("%.0f s of speech, %d rounds, medians in ms:\n", seconds, rounds);
  std::printf("  capture stop and status        %8.3f\n", median(stop));
  std::printf("  gate and trim (in the helper)  %8.3f\n", median(gate));
  std::printf("  helper round trip              %8.3f (gate and trim included)\n",
              median(roundTrip));
  std::printf("  fixing and insertion           %8.3f\n", median(fixing));
  std::printf("  second press to text at caret  %8.3f\n", median(total));
  std::printf("  text: %s\n", field.text().substr(field.text().size() - 40).c_str());
  controller.deactivateServer(&field);
  MainLoop::setShared(nullptr);
}

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// A minute of 48 kHz stereo capture in 1024-frame reads, converted and kept as the microphone
// source keeps it.
void listeningMemory() {
  long before = residentKiB();
  VupaResampler resampler(48000, 2);
  std::vector<float> buffer(2048);
  std::vector<float> kept;
  for (std::size_t frame = 0; frame < std::size_t{48000} * 60; frame += 1024) {
    for (std::size_t i = 0; i < 1024; ++i) {
      buffer[2 * i] = buffer[2 * i + 1] =
          static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 180 * (frame + i) / 48000.0));
    }
    std::vector<float> converted = resampler.convert(buffer);
    kept.insert(kept.end(), converted.begin(), converted.end());
  }
  std::printf(
      "60 s of listening: %zu samples, %.2f MB of samples (%.2f MB reserved), "
      "resident growth %.2f MB\n",
      kept.size(), kept.size() * 4 / 1e6, kept.capacity() * 4 / 1e6,
      (residentKiB() - before) / 1024.0);
}

}  // namespace

int main(int argc, char **argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  std::filesystem::path dir = installStandIn();
  latency(rounds, 5);
  latency(rounds, 30);
  listeningMemory();
  std::filesystem::remove_all(dir);
  return 0;
}
