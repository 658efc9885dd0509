#include "frontends/ibus/registration.h"

#include <gio/gio.h>
#include <ibus.h>

#include <algorithm>
#include <vector>

#include "frontends/ibus/component_template.h"
#include "frontends/ibus/engine.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace zelvan {
namespace {

constexpr const char *PreloadSchema = "org.freedesktop.ibus.general";
constexpr const char *PreloadKey = "preload-engines";

std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string iconPath() {
  auto installed = executableDirectory().parent_path() / "share/zelvan/icons/zelvan.svg";
  std::error_code error;
  return std::filesystem::exists(installed, error) ? installed.string() : "input-keyboard";
}

bool writeFile(const std::filesystem::path &path, std::string_view contents) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  auto failure = error ? std::optional<std::string>(error.message())
                       : writeFileAtomically(path, contents, 0644);
  if (failure) logLine("installing the IBus component " + path.string() + " failed: " + *failure);
  return !failure;
}

// Adds the engine to IBus's preload list, keeping the engines already there.
void enableEngine() {
  GSettingsSchema *schema =
      g_settings_schema_source_lookup(g_settings_schema_source_get_default(), PreloadSchema, TRUE);
  if (!schema) {
    logLine(std::string("enabling the IBus engine failed: no settings schema ") + PreloadSchema);
    return;
  }
  g_settings_schema_unref(schema);
  GSettings *settings = g_settings_new(PreloadSchema);
  gchar **engines = g_settings_get_strv(settings, PreloadKey);
  std::vector<const gchar *> list(engines, engines + g_strv_length(engines));
  if (std::none_of(list.begin(), list.end(),
                   [](const gchar *e) { return g_str_equal(e, EngineName); })) {
    list.push_back(EngineName);
    list.push_back(nullptr);
    if (!g_settings_set_strv(settings, PreloadKey, list.data())) {
      logLine("enabling the IBus engine failed: preload-engines is not writable");
    }
    g_settings_sync();
  }
  g_strfreev(engines);
  g_object_unref(settings);
}

// A running ibus-daemon reads component descriptions only when it starts.
void refreshRunningDaemon() {
  ibus_init();
  IBusBus *bus = ibus_bus_new();
  if (ibus_bus_is_connected(bus)) {
    const gchar *names[] = {EngineName, nullptr};
    IBusEngineDesc **known = ibus_bus_get_engines_by_names(bus, names);
    bool knows = known && known[0];
    for (IBusEngineDesc **d = known; d && *d; ++d) g_object_unref(*d);
    g_free(known);
    if (!knows && !ibus_bus_exit(bus, TRUE)) logLine("restarting ibus-daemon failed");
  }
  g_object_unref(bus);
}

}  // namespace

std::string componentDescription(std::string_view program, std::string_view icon) {
  std::string text(ComponentTemplate);
  replaceAll(text, "{program}", xmlEscaped(program));
  replaceAll(text, "{icon}", xmlEscaped(icon));
  return text;
}

std::string componentPathSetting(const std::filesystem::path &userFolder) {
  return std::string("IBUS_COMPONENT_PATH=") + ZELVAN_IBUS_SYSTEM_COMPONENT_DIR + ":" +
         userFolder.string() + "\n";
}

int registerWithIBus() {
  std::filesystem::path folder = applicationSupport() / "ibus" / "component";
  gchar *quoted = g_shell_quote((executableDirectory() / "zelvan").c_str());
  std::string program = quoted;
  g_free(quoted);
  if (!writeFile(folder / "zelvan.xml", componentDescription(program, iconPath()))) return 1;
  if (!writeFile(configHome() / "environment.d" / "60-zelvan-ibus.conf",
                 componentPathSetting(folder))) {
    return 1;
  }
  enableEngine();
  refreshRunningDaemon();
  return 0;
}

}  // namespace zelvan
