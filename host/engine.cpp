#include "host/engine.h"

#include <zelvan/vupa.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/log.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The buffer's text up to its first NUL, never beyond the buffer, as well-formed UTF-8 (this
// runs twice on every key). The engine writes well-formed text: once checked, it is copied whole.
template <std::size_t N>
std::string textOf(const char (&buffer)[N]) {
  std::string_view raw(buffer, strnlen(buffer, N));
  if (isAscii(raw) || !firstInvalidUtf8(raw)) return std::string(raw);
  std::string text;
  text.reserve(raw.size());
  appendWellFormedUtf8(text, raw, [](std::string &out, char c) { out.push_back(c); });
  return text;
}

// An edit for the engine to fill: every call begins by emptying it, so only the fields that
// hold its texts are set here, instead of clearing its whole buffers on every key.
vupa_edit *emptyEdit(vupa_edit &edit) {
  edit.backspace = 0;
  edit.commit[0] = edit.preedit[0] = '\0';
  edit.mode = edit.corrected = 0;
  return &edit;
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
  vupa_edit edit;
  bool handled = vupa_key(e_, static_cast<std::uint32_t>(scalar), emptyEdit(edit)) != 0;
  return {handled, outputOf(edit)};
}

VupaKeyResult VupaEngine::backspace() {
  vupa_edit edit;
  bool handled = vupa_backspace(e_, emptyEdit(edit)) != 0;
  return {handled, outputOf(edit)};
}

VupaOutput VupaEngine::flush() {
  vupa_edit edit;
  vupa_flush(e_, emptyEdit(edit));
  return outputOf(edit);
}

void VupaEngine::reset() {
  vupa_reset(e_);
}

std::optional<std::string> VupaEngine::suggestion() const {
  char buffer[256];  // filled, terminated, when a suggestion is offered
  if (vupa_suggestion(e_, buffer, sizeof buffer) != 1 || buffer[0] == '\0') return std::nullopt;
  return textOf(buffer);
}

std::optional<VupaOutput> VupaEngine::acceptSuggestion() {
  vupa_edit edit{};
  if (vupa_accept_suggestion(e_, &edit) != 1) return std::nullopt;
  return outputOf(edit);
}

unsigned VupaEngine::options() const {
  return vupa_get_options(e_);
}

}  // namespace zelvan
