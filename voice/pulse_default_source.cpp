/*
 * Finds the default PulseAudio recording source and its format with one blocking query on a
 * private mainloop. Connection connects and, once the context is ready, asks for the server info.
 * onServerInfo then asks for the named source's info, and onSourceInfo records its sample spec
 * unless the source is a monitor. Every path that cannot go on marks the Query done, so run ends
 * by completion, by a failure or at the three-second deadline. defaultSourceSpec keeps only the
 * rate and channel count and forces 32-bit float samples.
 */
#include "voice/pulse_default_source.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <optional>
#include <string>

#include "voice/voice_error.h"

namespace zelvan {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(3);
constexpr const char *kNoMicrophone = "không thấy micro nào";

// The state of one query, filled by the server's callbacks.
struct Query {
  bool done = false;
  // Makes sure the server-info request is sent only once, on the first loop pass that finds the
  // context ready.
  bool infoAsked = false;
  std::optional<pa_sample_spec> spec;
};

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *data) {
  auto *query = static_cast<Query *>(data);
  // A non-zero eol ends the reply. If no usable entry came before it, spec stays unset, and the
  // caller turns that into the no-microphone error.
  if (eol != 0) {
    query->done = true;
    return;
  }
  // The monitor of an output records what the computer plays, not what the user says.
  if (info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX) query->spec = info->sample_spec;
}

void onServerInfo(pa_context *context, const pa_server_info *info, void *data) {
  auto *query = static_cast<Query *>(data);
  const char *name = info != nullptr ? info->default_source_name : nullptr;
  if (name == nullptr || *name == '\0') {
    query->done = true;
    return;
  }
  pa_operation *operation = pa_context_get_source_info_by_name(context, name, onSourceInfo, query);
  if (operation == nullptr) {
    query->done = true;
    return;
  }
  pa_operation_unref(operation);
}

class Connection {
 public:
  Connection()
      : loop_(pa_mainloop_new()), context_(pa_context_new(pa_mainloop_get_api(loop_), "zelvan")) {}
  ~Connection() {
    // The context is disconnected and released before the loop it was built on is freed.
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_mainloop_free(loop_);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Runs the loop until the query is done; throws when the server fails or time runs out.
  void run(Query &query) {
    // A connect that fails at once throws with the context's own error text, before any loop pass.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) fail();
    auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (!query.done) {
      pa_context_state_t state = pa_context_get_state(context_);
      if (!PA_CONTEXT_IS_GOOD(state)) fail();
      if (state == PA_CONTEXT_READY && !query.infoAsked) {
        query.infoAsked = true;
        pa_operation *operation = pa_context_get_server_info(context_, onServerInfo, &query);
        if (operation == nullptr) fail();
        pa_operation_unref(operation);
      }
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          deadline - std::chrono::steady_clock::now());
      // The remaining time becomes the poll timeout in microseconds, so a silent server can hold
      // each pass only until the deadline.
      if (left.count() <= 0) throw VupaVoiceError("không mở được micro (hết thời gian chờ)");
      if (pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 ||
          pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0) {
        fail();
      }
    }
  }

 private:
  [[noreturn]] void fail() {
    throw VupaVoiceError(std::string("không mở được micro (") +
                         pa_strerror(pa_context_errno(context_)) + ")");
  }

  pa_mainloop *loop_;
  pa_context *context_;
};

}  // namespace

pa_sample_spec defaultSourceSpec() {
  Query query;
  Connection connection;
  connection.run(query);
  // A zero rate or channel count is treated like a missing source.
  if (!query.spec || query.spec->rate == 0 || query.spec->channels == 0) {
    throw VupaVoiceError(kNoMicrophone);
  }
  // Only the rate and channels are taken from the source; the sample format is forced to
  // native-endian float. For example, a 48000 Hz stereo 16-bit source yields FLOAT32NE, 48000, 2.
  pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, query.spec->rate, query.spec->channels};
  if (pa_sample_spec_valid(&spec) == 0) throw VupaVoiceError(kNoMicrophone);
  return spec;
}

}  // namespace zelvan
