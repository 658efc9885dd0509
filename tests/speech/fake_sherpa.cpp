// A stand-in for the sherpa-onnx C library with results chosen by the test, through environment
// variables read at each call:
//   ZELVAN_FAKE_VERSION   the version it reports (default 2.0.3)
//   ZELVAN_FAKE_TEXT      the recognised text
//   ZELVAN_FAKE_LOGPROBS  comma-separated per-token log-probabilities (none: no tokens)
//   ZELVAN_FAKE_LOG       a file to which each call appends what it was given
// Built twice: once complete, once without SherpaOnnxDecodeOfflineStream.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "speech/sherpa_api.h"

// The library's opaque handles, given a body here.
namespace zelvan::speech {
// Keeps only the thread count the recognizer was created with.
struct SherpaOnnxOfflineRecognizer {
  int threads;
};
// Holds the most recently accepted waveform.
struct SherpaOnnxOfflineStream {
  std::vector<float> samples;
};
}  // namespace zelvan::speech

using namespace zelvan::speech;

namespace {

// An unset variable gives `fallback`, while a set but empty one gives an empty string.
std::string env(const char *name, const char *fallback = "") {
  const char *value = std::getenv(name);
  return value ? value : fallback;
}

// Opening and closing the file for each line writes every entry out before the call returns, so
// entries stay in call order.
void log(const std::string &line) {
  const std::string path = env("ZELVAN_FAKE_LOG");
  if (path.empty()) return;
  if (std::FILE *f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// "-0.4,-0.4" parses to two values of -0.4; an empty variable yields none.
std::vector<float> logProbs() {
  std::vector<float> values;
  const std::string text = env("ZELVAN_FAKE_LOGPROBS");
  for (const char *p = text.c_str(); *p != '\0';) {
    char *end = nullptr;
    values.push_back(std::strtof(p, &end));
    // Steps over the comma that follows each number.
    p = *end == ',' ? end + 1 : end;
  }
  return values;
}

// A null configuration string is logged as "(null)" so the line can still be built.
std::string text(const char *s) {
  return s ? s : "(null)";
}

}  // namespace

extern "C" {

const char *SherpaOnnxGetVersionStr() {
  // Static, so the returned pointer stays valid after return; each call rereads the variable and
  // overwrites it.
  static std::string version;
  version = env("ZELVAN_FAKE_VERSION", "2.0.3");
  return version.c_str();
}

const SherpaOnnxOfflineRecognizer *SherpaOnnxCreateOfflineRecognizer(
    const SherpaOnnxOfflineRecognizerConfig *c) {
  const auto &m = c->model_config;
  // One line records every configuration field the tests compare, in a fixed order.
  log("create encoder=" + text(m.transducer.encoder) + " decoder=" + text(m.transducer.decoder) +
      " joiner=" + text(m.transducer.joiner) + " tokens=" + text(m.tokens) + " threads=" +
      std::to_string(m.num_threads) + " rate=" + std::to_string(c->feat_config.sample_rate) +
      " dim=" + std::to_string(c->feat_config.feature_dim) + " provider=" + text(m.provider) +
      " type=" + text(m.model_type) + " unit=" + text(m.modeling_unit) +
      " method=" + text(c->decoding_method) + " paths=" + std::to_string(c->max_active_paths) +
      " score=" + std::to_string(c->hotwords_score) + " lm=" + std::to_string(c->lm_config.scale));
  return new SherpaOnnxOfflineRecognizer{m.num_threads};
}

const SherpaOnnxOfflineStream *SherpaOnnxCreateOfflineStream(const SherpaOnnxOfflineRecognizer *) {
  return new SherpaOnnxOfflineStream;
}

void SherpaOnnxDestroyOfflineStream(const SherpaOnnxOfflineStream *stream) {
  delete stream;
}

// Replaces any earlier samples and logs their count and sum, so a test can tell which audio
// arrived. For example, 4000 samples of 0.006 sum to 24.0000.
void SherpaOnnxAcceptWaveformOffline(const SherpaOnnxOfflineStream *stream, int32_t rate,
                                     const float *samples, int32_t n) {
  auto *s = const_cast<SherpaOnnxOfflineStream *>(stream);
  s->samples.assign(samples, samples + n);
  double sum = 0;
  for (float x : s->samples) sum += x;
  char line[160];
  std::snprintf(line, sizeof line, "accept rate=%d n=%d sum=%.4f", static_cast<int>(rate),
                static_cast<int>(n), sum);
  log(line);
}

#ifndef ZELVAN_FAKE_WITHOUT_DECODE
// Compiled out when ZELVAN_FAKE_WITHOUT_DECODE is defined, so that build lacks this symbol.
void SherpaOnnxDecodeOfflineStream(const SherpaOnnxOfflineRecognizer *,
                                   const SherpaOnnxOfflineStream *) {
  log("decode");
}
#endif

const SherpaOnnxOfflineRecognizerResult *SherpaOnnxGetOfflineStreamResult(
    const SherpaOnnxOfflineStream *) {
  // The text is allocated with strdup and freed with free, and the log-probabilities with new[]
  // and delete[], matching SherpaOnnxDestroyOfflineRecognizerResult.
  auto *result = new SherpaOnnxOfflineRecognizerResult{};
  result->text = strdup(env("ZELVAN_FAKE_TEXT").c_str());
  const std::vector<float> probs = logProbs();
  result->count = static_cast<int32_t>(probs.size());
  // With no values, ys_log_probs stays null from value-initialisation, count is 0, and the empty
  // copy writes nothing.
  if (!probs.empty()) result->ys_log_probs = new float[probs.size()];
  std::copy(probs.begin(), probs.end(), result->ys_log_probs);
  return result;
}

void SherpaOnnxDestroyOfflineRecognizerResult(const SherpaOnnxOfflineRecognizerResult *result) {
  std::free(const_cast<char *>(result->text));
  delete[] result->ys_log_probs;
  delete result;
}

}  // extern "C"
