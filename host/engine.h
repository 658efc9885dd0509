// The host's handle on one typing-engine instance: each engine call becomes plain values, and
// the engine's fixed buffers become texts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/settings.h"

struct vupa_engine;
struct vupa_edit;

namespace zelvan {

// The host's copy of an engine edit: delete backspace scalars before the caret, insert commit,
// then show preedit as marked text.
struct VupaOutput {
  int backspace = 0;
  std::string commit;
  std::string preedit;
  bool operator==(const VupaOutput &) const = default;
};

struct VupaKeyResult {
  bool handled = false;
  VupaOutput output;
};

class VupaEngine {
 public:
  // none when the engine record cannot be made.
  static std::unique_ptr<VupaEngine> create();
  // Fills the process-wide word tables from the "data" folder of the resources, once at
  // start-up before any session exists. Answers the entries loaded, or -1 (logged either way).
  static int loadData(const std::optional<std::filesystem::path> &resources);
  ~VupaEngine();
  VupaEngine(const VupaEngine &) = delete;
  VupaEngine &operator=(const VupaEngine &) = delete;

  // Method and option bits from the settings; learning is off while secure input is on.
  void configure(const VupaSettings &settings, bool secure);
  VupaKeyResult key(char32_t scalar);
  VupaKeyResult backspace();
  VupaOutput flush();
  void reset();
  unsigned options() const;

 private:
  explicit VupaEngine(vupa_engine *e) : e_(e) {}
  vupa_engine *e_;
};

// Copies an edit record, each buffer up to its first NUL (or its end), invalid UTF-8 replaced by
// U+FFFD.
VupaOutput outputOf(const vupa_edit &edit);

}  // namespace zelvan
