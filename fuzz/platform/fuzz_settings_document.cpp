// Settings files are edited by hand and by other programs: any bytes must parse to an object
// or be refused, and every typed read of the result must be safe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/json_file_defaults.h"

namespace {

class Loaded final : public zelvan::Defaults {
 public:
  explicit Loaded(Json stored) { stored_ = std::move(stored); }

 protected:
  bool persist(const Json &) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string error;
  auto document = zelvan::parseSettingsDocument(
      std::string_view(reinterpret_cast<const char *>(data), size), error);
  if (!document) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (!document->is_object()) __builtin_trap();
  std::string written = document->dump(2);  // what a write would produce
  if (zelvan::Defaults::Json::parse(written) != *document) __builtin_trap();
  Loaded defaults(*document);
  for (const auto &[key, value] : document->items()) {
    (void)defaults.getBool(key);
    (void)defaults.getInt(key);
    (void)defaults.getDouble(key);
    (void)defaults.getString(key);
    (void)defaults.getStringList(key);
  }
  return 0;
}
