/*
 * Adds an engine to IBus's preload list in GSettings, putting the engine of the user's keyboard
 * layout in front when the list was empty. That layout comes from the XKB environment variables or
 * the system keyboard file. Its engine name comes from scanning the system component descriptions
 * as plain text. The list is written back only when it changed.
 */
#include "frontends/ibus/preload.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace zelvan {
namespace {

constexpr const char *PreloadSchema = "org.freedesktop.ibus.general";
constexpr const char *PreloadKey = "preload-engines";
constexpr const char *SystemKeyboardFile = "/etc/default/keyboard";

// Everything before the first comma: "us,ru" gives us, and ",phonetic" gives an empty variant.
std::string firstItem(std::string_view list) {
  return std::string(list.substr(0, list.find(',')));
}

// A missing or unreadable file gives "", which leads on to the US layout.
std::string textOf(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of NAME=value or NAME="value" in a shell-style settings text; "" when absent.
std::string settingOf(const std::string &text, std::string_view name) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The name must be followed directly by '=', so XKBLAYOUTS=x is skipped; the first matching
    // line wins.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '=') continue;
    std::string value = line.substr(name.size() + 1);
    // Every quote is removed, so XKBLAYOUT="de" gives de.
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
  }
  return "";
}

std::vector<std::string> systemComponents() {
  std::vector<std::string> texts;
  std::error_code error;
  // A missing folder sets the error and yields no entries instead of throwing.
  for (const auto &entry :
       std::filesystem::directory_iterator(ZELVAN_IBUS_SYSTEM_COMPONENT_DIR, error)) {
    if (entry.path().extension() == ".xml") texts.push_back(textOf(entry.path()));
  }
  return texts;
}

// The settings object of the preload list, or null (logged) when IBus's schema is not installed.
GSettings *preloadSettings() {
  GSettingsSchema *schema =
      g_settings_schema_source_lookup(g_settings_schema_source_get_default(), PreloadSchema, TRUE);
  if (!schema) {
    logLine(std::string("enabling the IBus engine failed: no settings schema ") + PreloadSchema);
    return nullptr;
  }
  g_settings_schema_unref(schema);
  return g_settings_new(PreloadSchema);
}

}  // namespace

KeyboardLayout firstLayout(std::string_view layouts, std::string_view variants) {
  return {firstItem(layouts), firstItem(variants)};
}

KeyboardLayout currentKeyboardLayout() {
  const char *layout = std::getenv("XKB_DEFAULT_LAYOUT");
  const char *variant = std::getenv("XKB_DEFAULT_VARIANT");
  if (layout && *layout) return firstLayout(layout, variant ? variant : "");
  std::string system = textOf(SystemKeyboardFile);
  KeyboardLayout configured =
      firstLayout(settingOf(system, "XKBLAYOUT"), settingOf(system, "XKBVARIANT"));
  return configured.layout.empty() ? KeyboardLayout{"us", ""} : configured;
}

std::string keyboardEngine(const std::vector<std::string> &components,
                           const KeyboardLayout &layout) {
  // XKB engine names are xkb:LAYOUT:VARIANT:LANGUAGE.
  std::string prefix = "<name>xkb:" + layout.layout + ":" + layout.variant + ":";
  for (const std::string &text : components) {
    auto at = text.find(prefix);
    if (at == std::string::npos) continue;
    // The name runs from just after the tag to the next '<', the closing tag.
    at += std::string_view("<name>").size();
    return text.substr(at, text.find('<', at) - at);
  }
  return "xkb:us::eng";
}

std::vector<std::string> withEngine(std::vector<std::string> preload, const std::string &engine,
                                    const std::string &keyboard) {
  // An engine already listed leaves the list as it is, so a second registration writes nothing.
  if (std::find(preload.begin(), preload.end(), engine) != preload.end()) return preload;
  if (preload.empty()) preload.push_back(keyboard);
  preload.push_back(engine);
  return preload;
}

void addToPreloadList(const std::string &engine) {
  GSettings *settings = preloadSettings();
  if (!settings) return;
  gchar **stored = g_settings_get_strv(settings, PreloadKey);
  std::vector<std::string> before(stored, stored + g_strv_length(stored));
  g_strfreev(stored);
  // Component files are read only for an empty list, the one case that uses the keyboard engine.
  std::string keyboard =
      before.empty() ? keyboardEngine(systemComponents(), currentKeyboardLayout()) : "";
  auto after = withEngine(before, engine, keyboard);
  if (after != before) {
    std::vector<const gchar *> list;
    for (const auto &e : after) list.push_back(e.c_str());
    list.push_back(nullptr);
    if (!g_settings_set_strv(settings, PreloadKey, list.data())) {
      logLine("enabling the IBus engine failed: preload-engines is not writable");
    }
    // Flushes the write before the program exits.
    g_settings_sync();
  }
  g_object_unref(settings);
}

}  // namespace zelvan
