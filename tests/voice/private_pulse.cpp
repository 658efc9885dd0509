/*
 * Starts a pulseaudio daemon from a generated configuration inside a temporary folder, polls until
 * its socket (and, with a microphone, the pipe) exists, and then sets PULSE_SERVER to it for as
 * long as the object lives. speak feeds samples into the pipe source from a background thread, and
 * waitSpoken joins that thread. The destructor joins the speaker before it restores the
 * environment and stops the daemon. vietnameseSpeech has espeak-ng write a WAV file and reads it
 * back as 16-bit samples at kRate.
 */
#include "private_pulse.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace zelvan::test {
namespace {

using namespace std::chrono_literals;

// The error_code overload reports a path that cannot be inspected as absent instead of throwing
// while the startup loop polls.
bool exists(const std::string &path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// server_ is built from dir_ in the initializer list, which depends on dir_ being declared before
// server_ in the class.
PrivatePulse::PrivatePulse(bool withMicrophone) : server_("unix:" + dir_ / "native") {
  // The configuration is the whole server: no desktop modules, no hardware, no D-Bus.
  std::string modules =
      "load-module module-native-protocol-unix auth-anonymous=1 socket=" + dir_ / "native" +
      "\nload-module module-null-sink sink_name=out\n";
  // The pipe source reads raw mono s16le at kRate from mic.fifo. Making it the default source lets
  // the microphone code find it without naming it.
  if (withMicrophone) {
    modules += "load-module module-pipe-source source_name=mic file=" + dir_ / "mic.fifo" +
               " format=s16le rate=" + std::to_string(kRate) + " channels=1\n" +
               "set-default-source mic\n";
  } else {
    // Without the pipe, the only default source is the monitor of the null sink, which the
    // microphone code has to refuse.
    modules += "set-default-source out.monitor\n";
  }
  std::string config = dir_.write("server.pa", modules);
  // Runs as an ordinary user and as root (CI) alike: every folder it uses is the test's.
  daemon_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"pulseaudio", "-n", "-F", config, "--daemonize=no",
                               "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit"},
      std::vector<std::string>{"HOME=" + dir_.path(), "XDG_RUNTIME_DIR=" + dir_.path(),
                               "PULSE_RUNTIME_PATH=" + dir_ / "runtime",
                               "PULSE_STATE_PATH=" + dir_ / "state", "DBUS_SESSION_BUS_ADDRESS="},
      ChildProcess::Errors::Collect);
  // Polls every 20 ms for up to 10 s. The socket module is loaded first, so the socket can exist
  // before the pipe does, and that is why the fifo is also checked.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!exists(dir_ / "native") || (withMicrophone && !exists(dir_ / "mic.fifo"))) {
    // On an early exit or a timeout, up to 100 ms more of stderr goes into problem_. The
    // constructor then returns without setting PULSE_SERVER, so tests read problem() and skip.
    if (!daemon_->running() || std::chrono::steady_clock::now() > deadline) {
      daemon_->readRest(100ms);
      problem_ = "pulseaudio did not start: " + daemon_->errorOutput();
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  env_.emplace("PULSE_SERVER", server_);
}

// Joining the speaker first stops any thread from writing to the fifo before the environment is
// restored and the daemon gets its 2 s to terminate.
PrivatePulse::~PrivatePulse() {
  waitSpoken();
  env_.reset();
  if (daemon_) daemon_->terminate(2s);
}

// Joining the previous speaker keeps one writer on the fifo at a time. It also avoids assigning to
// a joinable std::thread, which would call std::terminate.
void PrivatePulse::speak(std::vector<std::int16_t> pcm) {
  waitSpoken();
  std::string fifo = dir_ / "mic.fifo";
  speaker_ = std::thread([fifo, pcm = std::move(pcm)] {
    // Opening a fifo for writing blocks until a reader has it open. If the open fails, the thread
    // ends and writes nothing.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    // 20 ms at a time, as a microphone delivers it.
    const std::size_t step = kRate / 50;
    // Deadlines advance from one fixed start through sleep_until, so time spent in write does not
    // add up: 1 s of speech takes about 1 s.
    auto next = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < pcm.size(); at += step) {
      std::size_t n = std::min(step, pcm.size() - at);
      if (::write(fd, pcm.data() + at, n * sizeof(std::int16_t)) < 0) break;
      next += 20ms;
      std::this_thread::sleep_until(next);
    }
    ::close(fd);
  });
}

void PrivatePulse::waitSpoken() {
  if (speaker_.joinable()) speaker_.join();
}

std::optional<std::vector<std::int16_t>> vietnameseSpeech(const std::string &text,
                                                          std::string &problem) {
  TempDir dir;
  std::string wav = dir / "speech.wav";
  ChildProcess espeak({"espeak-ng", "-v", "vi", "-w", wav, text}, {},
                      ChildProcess::Errors::Collect);
  if (espeak.exitStatus(30s) != 0) {
    problem = "espeak-ng failed: " + espeak.errorOutput();
    return std::nullopt;
  }
  SF_INFO info{};
  SNDFILE *file = sf_open(wav.c_str(), SFM_READ, &info);
  // The only format accepted is mono at kRate, because speak writes the samples unchanged into a
  // pipe declared at that rate.
  if (file == nullptr || info.channels != 1 || info.samplerate != PrivatePulse::kRate) {
    if (file != nullptr) sf_close(file);
    problem = "espeak-ng made no 22050 Hz mono speech";
    return std::nullopt;
  }
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(info.frames));
  // The vector is shrunk to the frames actually read. In mono, frames and samples are the same
  // count.
  pcm.resize(static_cast<std::size_t>(sf_readf_short(file, pcm.data(), info.frames)));
  sf_close(file);
  return pcm;
}

}  // namespace zelvan::test
