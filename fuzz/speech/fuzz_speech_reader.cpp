// The server-mode command loop over arbitrary input: command lines, sample counts and payloads.
// The first byte chooses whether the recogniser counts as loaded, so both the decode path
// (trimming, filtering, replies) and the load-error path are reached.
#include <cstdint>
#include <string_view>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "speech/server.h"

namespace {

class FixedRecognizer final : public zelvan::speech::Recognizer {
 public:
  explicit FixedRecognizer(bool loaded) : loaded_(loaded) {}
  bool loaded() const override { return loaded_; }
  std::string loadError() const override { return "speech model not loaded"; }
  double loadSeconds() const override { return 0.5; }
  zelvan::speech::Recognition decode(std::span<const float> samples) override {
    return {samples.empty() ? "" : "<unk> xin\t\"chào\"\x01", -0.5};
  }

 private:
  bool loaded_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  FixedRecognizer recognizer((data[0] & 1) != 0);
  zelvan::MemorySource source(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
  zelvan::LineReader reader(source);
  zelvan::StringSink out;
  zelvan::speech::runServer(reader, recognizer, out, nullptr);
  return 0;
}
