/*
 * Runs the speech helper as a child process and talks to it over a line protocol: each request
 * writes a command line, sometimes followed by raw bytes, and reads back one JSON line.
 * ensureRunning starts the helper with the library, model and thread arguments and treats its ping
 * reply as the ready signal. transcribe then sends float samples as a decode request. Any failed
 * write or read, or a reply that is no JSON object, shuts the process down, so the next
 * ensureRunning launches a fresh helper.
 */
#include "voice/voice_helper.h"

#include <algorithm>
#include <string>
#include <thread>

#include "install/voice_files.h"
#include "platform/paths.h"
#include "voice/voice_error.h"

namespace zelvan {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char *kCannotRun = "không chạy được phần nhận giọng nói";
constexpr const char *kNotRunning = "phần nhận giọng nói không chạy";
constexpr const char *kStopped = "phần nhận giọng nói đã dừng";
constexpr const char *kBrokeOff = "phần nhận giọng nói dừng giữa chừng";
// A reply is one short JSON line; a longer one is garbage.
constexpr std::size_t kMaxReply = std::size_t{64} * 1024;
// The quit write and the termination each get this much time.
constexpr milliseconds kQuitGrace{500};

// Time left before the deadline, clamped at zero: a deadline 300 ms past gives 0, never a negative
// limit. All steps of one request share a single deadline, so a slow write leaves less time for
// the reply.
milliseconds left(Clock::time_point deadline) {
  return std::max(milliseconds{0},
                  std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

}  // namespace

bool replyOk(const nlohmann::json &reply) {
  auto ok = reply.find("ok");
  return ok != reply.end() && ok->is_boolean() && ok->get<bool>();
}

std::optional<std::string> replyText(const nlohmann::json &reply, const char *key) {
  auto member = reply.find(key);
  if (member == reply.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::filesystem::path VupaVoiceHelper::helperPath() {
  if (auto path = environment("ZELVAN_VOICE_HELPER")) return *path;
  std::filesystem::path beside = executableDirectory() / "zelvanVoice";
  std::error_code error;
  // The error_code overload makes an unreadable location count as absent instead of throwing.
  if (std::filesystem::exists(beside, error)) return beside;
  return ZELVAN_BUILT_VOICE_HELPER;
}

int VupaVoiceHelper::threadCount(unsigned processors) {
  // For example, 8 processors give 4 threads, 3 give 1 raised to 2, and 0 (hardware_concurrency
  // unknown) gives 2.
  return std::max(2, static_cast<int>(processors / 2));
}

void VupaVoiceHelper::ensureRunning() {
  if (running()) return;
  // Releases a helper object whose process has died before a new one takes its place.
  shutdown();
  std::vector<std::string> argv{helperPath().string(),
                                "--lib",
                                VupaVoiceFiles::libDir(VupaVoiceFiles::voiceDir()).string(),
                                "--model",
                                VupaVoiceFiles::modelDir(VupaVoiceFiles::voiceDir()).string(),
                                "--threads",
                                std::to_string(threadCount(std::thread::hardware_concurrency()))};
  auto proc = std::make_unique<ChildProcess>(argv);
  if (!proc->started()) throw VupaVoiceError(kCannotRun);
  proc_ = std::move(proc);
  // The ping reply doubles as the ready signal, so it gets the longer load limit; a reply without
  // ok true ends the new helper.
  nlohmann::json reply = request("ping\n", {}, limits_.ready);
  if (replyOk(reply)) {
    auto load = reply.find("load_s");
    loadSeconds_ = load != reply.end() && load->is_number() ? std::optional(load->get<double>())
                                                            : std::nullopt;
    return;
  }
  shutdown();
  throw VupaVoiceError(replyText(reply, "error").value_or(kNotRunning));
}

nlohmann::json VupaVoiceHelper::transcribe(const std::vector<float> &samples) {
  ensureRunning();
  // The samples go as raw native-endian float bytes, and the command carries the sample count, not
  // the byte count: 16000 samples send "decode 16000" and then 64000 bytes.
  std::string_view payload(reinterpret_cast<const char *>(samples.data()),
                           samples.size() * sizeof(float));
  return request("decode " + std::to_string(samples.size()) + "\n", payload, limits_.decode);
}

nlohmann::json VupaVoiceHelper::request(std::string_view command, std::string_view payload,
                                        milliseconds limit) {
  if (!running()) throw VupaVoiceError(kStopped);
  auto deadline = Clock::now() + limit;
  std::optional<std::string> line;
  // If the command write fails, the payload is not sent; ping sends an empty payload.
  if (proc_->write(command, left(deadline)) && proc_->write(payload, left(deadline))) {
    line = proc_->readLine(left(deadline), kMaxReply);
  }
  // With exceptions off, bad JSON parses to a discarded value and a missing line gives null; both
  // fail the object check below.
  nlohmann::json reply = line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
  if (!reply.is_object()) {
    shutdown();
    throw VupaVoiceError(kBrokeOff);
  }
  return reply;
}

void VupaVoiceHelper::shutdown() {
  if (!proc_) return;
  if (proc_->running()) {
    proc_->write("quit\n", kQuitGrace);
    proc_->terminate(kQuitGrace);
  }
  proc_.reset();
}

}  // namespace zelvan
