// Any bytes on the command reader of zelvanMT: it must not crash or hang, and with no run time
// to translate with, every line it writes must be one JSON object with a boolean "ok".
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "helpers/byte_stream.h"
#include "helpers/line_reader.h"
#include "mt/command_loop.h"
#include "mt/inference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zelvan::mt;
  static const std::unique_ptr<InferenceBackend> backend = makeUnavailableBackend();
  PairPool pool({"/nonexistent/zelvan-models", 1, 2}, *backend);
  zelvan::MemorySource source(std::string_view(reinterpret_cast<const char *>(data), size));
  zelvan::LineReader in(source);
  zelvan::StringSink out;
  serve(in, out, pool);
  const std::string &written = out.bytes();
  if (!written.empty() && written.back() != '\n') std::abort();
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) std::abort();
  }
  return 0;
}
