// The speech recogniser behind the helper's requests, and its sherpa-onnx implementation that
// opens the library at run time.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "speech/sherpa_api.h"

namespace zelvan::speech {

// The text of one decoded request and the mean log-probability of its tokens.
struct Recognition {
  std::string text;
  double conf = 0;
};

class Recognizer {
 public:
  virtual ~Recognizer() = default;
  virtual bool loaded() const = 0;
  // Why loading failed; "speech model not loaded" when no reason was recorded.
  virtual std::string loadError() const = 0;
  virtual double loadSeconds() const = 0;
  // Decodes 16 kHz mono samples. Only called when loaded().
  virtual Recognition decode(std::span<const float> samples) = 0;
};

struct SherpaFunctions {
  SherpaCreateRecognizerFn createRecognizer = nullptr;
  SherpaCreateStreamFn createStream = nullptr;
  SherpaDestroyStreamFn destroyStream = nullptr;
  SherpaAcceptWaveformFn acceptWaveform = nullptr;
  SherpaDecodeStreamFn decodeStream = nullptr;
  SherpaGetResultFn getResult = nullptr;
  SherpaDestroyResultFn destroyResult = nullptr;
};

struct LoadOptions {
  std::string libDir;
  std::string modelDir;
  int threads = 2;
};

// Loads once at construction and keeps the recogniser (and the library) for the process's life.
class SherpaRecognizer final : public Recognizer {
 public:
  explicit SherpaRecognizer(const LoadOptions &options);
  SherpaRecognizer(const SherpaRecognizer &) = delete;
  SherpaRecognizer &operator=(const SherpaRecognizer &) = delete;

  bool loaded() const override { return handle_ != nullptr; }
  std::string loadError() const override;
  double loadSeconds() const override { return seconds_; }
  Recognition decode(std::span<const float> samples) override;

 private:
  std::string openLibrary(const std::string &dir);
  std::string lookUpFunctions(void *library);
  std::string createRecognizer(const LoadOptions &options);

  SherpaFunctions fns_;
  const SherpaOnnxOfflineRecognizer *handle_ = nullptr;
  std::string error_;
  double seconds_ = 0;
};

}  // namespace zelvan::speech
