/*
 * Loads the sherpa-onnx C library at run time and decodes through it. The constructor runs
 * openLibrary, which checks the file, calls dlopen, fills fns_ and checks the version. Only if
 * that succeeds does it run createRecognizer, which finds and checks the model files and builds
 * the configuration. The load time covers both steps, and a non-null handle_ marks success. Each
 * decode call creates its own stream, feeds the samples, decodes, reads the text and mean
 * log-probability, and destroys the result and the stream.
 */
#include "speech/recognizer.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/regular_file.h"
#include "speech/analysis.h"
#include "speech/model_files.h"

namespace zelvan::speech {
namespace {

constexpr const char *kLibraryFile = "libsherpa-onnx-c-api.so";

template <typename Fn>
bool lookUp(void *library, const char *name, Fn &slot) {
  // dlsym returns void *, which is converted to the function pointer type of the slot.
  slot = reinterpret_cast<Fn>(dlsym(library, name));
  return slot != nullptr;
}

// The configuration of the Vietnamese zipformer transducer; every other field stays zero.
SherpaOnnxOfflineRecognizerConfig transducerConfig(const ModelFiles &files, int threads) {
  SherpaOnnxOfflineRecognizerConfig config;
  std::memset(&config, 0, sizeof config);
  config.feat_config = {kSampleRate, 80};
  // These pointers borrow the strings in `files`, so the configuration is only usable while
  // `files` lives, as it does throughout createRecognizer.
  config.model_config.transducer = {files.encoder.c_str(), files.decoder.c_str(),
                                    files.joiner.c_str()};
  config.model_config.tokens = files.tokens.c_str();
  config.model_config.num_threads = threads;
  config.model_config.provider = "cpu";
  config.model_config.model_type = "transducer";
  config.model_config.modeling_unit = "cjkchar";
  config.model_config.bpe_vocab = "";
  config.lm_config.scale = 0.1f;
  config.decoding_method = "modified_beam_search";
  config.max_active_paths = 4;
  config.hotwords_file = "";
  config.hotwords_score = 1.5f;
  return config;
}

}  // namespace

SherpaRecognizer::SherpaRecognizer(const LoadOptions &options) {
  const auto t0 = std::chrono::steady_clock::now();
  error_ = openLibrary(options.libDir);
  // Without the library fns_ holds null pointers, so the recogniser is not created and handle_
  // stays null.
  if (error_.empty()) error_ = createRecognizer(options);
  // Recorded whether or not loading succeeded.
  seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string SherpaRecognizer::loadError() const {
  return error_.empty() ? "speech model not loaded" : error_;
}

// Opens the library with immediate binding and local scope, finds the seven functions in order
// and refuses any release but the one whose records are declared in sherpa_api.h.
std::string SherpaRecognizer::openLibrary(const std::string &dir) {
  const std::string path = dir + "/" + kLibraryFile;
  // A missing library is left to dlopen, which names it; one that is no regular file would
  // block it (a FIFO) or feed it without end (a device).
  constexpr std::uint64_t kMaxLibraryBytes = std::uint64_t(1) << 30;
  auto problem = checkRegularFile(path, kMaxLibraryBytes);
  // A missing library goes on to dlopen, whose dlerror text names it.
  if (problem && problem->kind != FileProblem::Kind::missing) {
    return "cannot load the speech library: " + path + ": " + problem->reason;
  }
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *why = dlerror();
    return std::string("cannot load the speech library: ") + (why ? why : "unknown error");
  }
  std::string error = lookUpFunctions(library);
  if (!error.empty()) {
    // Clears every pointer into the library before closing it, so none outlives the mapping; on
    // success the handle is dropped without dlclose, so the library stays loaded.
    fns_ = {};
    dlclose(library);
  }
  return error;
}

std::string SherpaRecognizer::lookUpFunctions(void *library) {
  const char *missing = nullptr;
  // Only the first failing name is kept, and later lookups are skipped, so the message names the
  // first missing function in this order.
  auto need = [&](const char *name, auto &slot) {
    if (missing == nullptr && !lookUp(library, name, slot)) missing = name;
  };
  need("SherpaOnnxCreateOfflineRecognizer", fns_.createRecognizer);
  need("SherpaOnnxCreateOfflineStream", fns_.createStream);
  need("SherpaOnnxDestroyOfflineStream", fns_.destroyStream);
  need("SherpaOnnxAcceptWaveformOffline", fns_.acceptWaveform);
  need("SherpaOnnxDecodeOfflineStream", fns_.decodeStream);
  need("SherpaOnnxGetOfflineStreamResult", fns_.getResult);
  need("SherpaOnnxDestroyOfflineRecognizerResult", fns_.destroyResult);
  SherpaGetVersionFn version = nullptr;
  need("SherpaOnnxGetVersionStr", version);
  if (missing != nullptr) return std::string("speech library lacks ") + missing;
  // Called only after all lookups succeeded, so the pointer is set; the version must match
  // kSherpaVersion exactly.
  const char *found = version();
  if (found == nullptr || std::strcmp(found, kSherpaVersion) != 0) {
    return std::string("unsupported speech library version ") + (found ? found : "(none)") +
           " (needs " + kSherpaVersion + ")";
  }
  return "";
}

std::string SherpaRecognizer::createRecognizer(const LoadOptions &options) {
  auto files = findModelFiles(options.modelDir);
  if (!files) return "speech model files missing in the model folder";
  // The files are checked before their paths reach the library, so it never opens a FIFO or an
  // oversized file.
  if (auto unusable = unusableModelFile(*files)) return *unusable;
  const SherpaOnnxOfflineRecognizerConfig config = transducerConfig(*files, options.threads);
  handle_ = fns_.createRecognizer(&config);
  return handle_ ? "" : "the speech model did not load";
}

Recognition SherpaRecognizer::decode(std::span<const float> samples) {
  Recognition recognition;
  const SherpaOnnxOfflineStream *stream = fns_.createStream(handle_);
  // Without a stream the result is empty text with conf 0.
  if (stream == nullptr) return recognition;
  // Sample counts above INT32_MAX are cut to fit the library's int32_t argument.
  const auto count = static_cast<int32_t>(std::min<std::size_t>(samples.size(), INT32_MAX));
  fns_.acceptWaveform(stream, kSampleRate, samples.data(), count);
  fns_.decodeStream(handle_, stream);
  if (const SherpaOnnxOfflineRecognizerResult *result = fns_.getResult(stream)) {
    // A null text from the library becomes an empty string.
    recognition.text = result->text ? result->text : "";
    recognition.conf = meanLogProbability(result->ys_log_probs, result->count);
    fns_.destroyResult(result);
  }
  fns_.destroyStream(stream);
  return recognition;
}

}  // namespace zelvan::speech
