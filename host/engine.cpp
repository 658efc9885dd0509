#include "host/engine.h"

#include <zelvan/vupa.h>

#include <cstring>
#include <string_view>

#include "platform/log.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

// The buffer's text up to its first NUL, never beyond the buffer, as well-formed UTF-8.
template <std::size_t N>
std::string textOf(const char (&buffer)[N]) {
  std::string_view raw(buffer, strnlen(buffer, N));
  return fromScalars(toScalars(raw));
}

}  // namespace

VupaOutput outputOf(const vupa_edit &edit) {
  return {edit.backspace, textOf(edit.commit), textOf(edit.preedit)};
}

std::unique_ptr<VupaEngine> VupaEngine::create() {
  vupa_engine *e = vupa_new();
  if (!e) return nullptr;
  return std::unique_ptr<VupaEngine>(new VupaEngine(e));
}

int VupaEngine::loadData(const std::optional<std::filesystem::path> &resources) {
  if (!resources) {
    logLine("no resource path, dictionaries not loaded");
    return -1;
  }
  std::filesystem::path folder = *resources / "data";
  int entries = vupa_load_data_dir(folder.c_str());
  if (entries < 0) {
    logLine("no dictionary found in " + folder.string());
  } else {
    logLine(std::to_string(entries) + " dictionary entries from " + folder.string());
  }
  return entries;
}

VupaEngine::~VupaEngine() {
  vupa_free(e_);
}

void VupaEngine::configure(const VupaSettings &settings, bool secure) {
  vupa_set_method(e_, VupaSettingsStore::engineMethod(settings));
  vupa_set_options(e_, VupaSettingsStore::engineOptions(settings, secure));
}

VupaKeyResult VupaEngine::key(char32_t scalar) {
  vupa_edit edit{};
  bool handled = vupa_key(e_, static_cast<std::uint32_t>(scalar), &edit) != 0;
  return {handled, outputOf(edit)};
}

VupaKeyResult VupaEngine::backspace() {
  vupa_edit edit{};
  bool handled = vupa_backspace(e_, &edit) != 0;
  return {handled, outputOf(edit)};
}

VupaOutput VupaEngine::flush() {
  vupa_edit edit{};
  vupa_flush(e_, &edit);
  return outputOf(edit);
}

void VupaEngine::reset() {
  vupa_reset(e_);
}

unsigned VupaEngine::options() const {
  return vupa_get_options(e_);
}

}  // namespace zelvan
