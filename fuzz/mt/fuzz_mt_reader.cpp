// Any bytes on the command reader of zelvanMT: it must not crash or hang, and with no run time
// to translate with, every line it writes must be one JSON object with a boolean "ok".
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "mt/command_loop.h"
#include "mt/inference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zelvan::mt;
  static const std::unique_ptr<InferenceBackend> backend = make_unavailable_backend();
  PairPool pool({"/nonexistent/zelvan-models", 1, 2}, *backend);
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  std::ostringstream out;
  serve(in, out, pool);
  const std::string written = out.str();
  if (!written.empty() && written.back() != '\n') std::abort();
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) std::abort();
  }
  return 0;
}
