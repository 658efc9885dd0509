// The client of the speech helper program zelvanVoice: starts it on demand with the installed
// library and model, waits for the model to load, sends decode requests with a time limit, and
// stops it when told to. A helper that died, hangs or answers garbage is shut down and the next
// call starts a fresh one. Used from the voice controller's serial queue only.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/child_process.h"

namespace zelvan {

// Whether a helper reply's "ok" is the boolean true.
bool replyOk(const nlohmann::json &reply);
// A text member of a helper reply; none when absent or not a text.
std::optional<std::string> replyText(const nlohmann::json &reply, const char *key);

// How long the helper may take to load its model, and to answer one decode request.
struct VupaVoiceLimits {
  std::chrono::milliseconds ready = std::chrono::seconds(60);
  std::chrono::milliseconds decode = std::chrono::seconds(120);
};

class VupaVoiceHelper {
 public:
  explicit VupaVoiceHelper(VupaVoiceLimits limits = {}) : limits_(limits) {}

  // Makes sure a helper runs with its model loaded; throws VupaVoiceError.
  void ensureRunning();
  // One decode request for the samples; the reply object (also an "ok":false one). Throws
  // VupaVoiceError when the helper cannot be asked.
  nlohmann::json transcribe(const std::vector<float> &samples);
  // Sends the command line and the payload, and returns the reply line's JSON object; a helper
  // that is gone, ends, answers no object or takes longer than the limit is shut down and the
  // call throws VupaVoiceError.
  nlohmann::json request(std::string_view command, std::string_view payload,
                         std::chrono::milliseconds limit);
  // Asks the helper to quit, ends it and forgets it.
  void shutdown();

  bool running() const { return proc_ && proc_->running(); }
  // The helper's process id while one runs, else -1 (for tests and diagnostics).
  pid_t pid() const { return running() ? proc_->pid() : -1; }
  // The helper's load time from its latest ready reply.
  std::optional<double> loadSeconds() const { return loadSeconds_; }

  // ZELVAN_VOICE_HELPER when set, else zelvanVoice beside the program (or, for a program run
  // from its build folder, the one built with it).
  static std::filesystem::path helperPath();
  // Half the processors, but at least 2.
  static int threadCount(unsigned processors);

 private:
  VupaVoiceLimits limits_;
  std::unique_ptr<ChildProcess> proc_;
  std::optional<double> loadSeconds_;
};

}  // namespace zelvan
