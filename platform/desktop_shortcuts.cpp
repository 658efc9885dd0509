/*
 * Collects the desktop's own shortcuts from the GNOME keybinding schemas in kSchemas. Each schema
 * the source knows, and that has a fixed path, is opened as a GSettings through the given backend.
 * Its keys are walked in name order, and each accelerator text that parses gives one
 * SystemShortcut labelled by nameFor. The output runs in schema order, then key name, then the
 * order of the texts within a key.
 */
#include "platform/desktop_shortcuts.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <algorithm>
#include <string>

#include "platform/keysyms.h"

namespace zelvan {
namespace {

// The order here fixes the order of the output.
constexpr const char *kSchemas[] = {
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
    "org.gnome.settings-daemon.plugins.media-keys",
};

struct Named {
  std::string_view key;
  std::string_view name;
};

// Names of the bindings a user will recognise; every other binding is "phím tắt của máy".
constexpr Named kNames[] = {
    {"switch-input-source", "đổi bộ gõ"},
    {"switch-input-source-backward", "bộ gõ kế tiếp"},
    {"switch-applications", "chuyển ứng dụng"},
    {"switch-applications-backward", "chuyển ứng dụng"},
    {"switch-windows", "chuyển cửa sổ"},
    {"switch-windows-backward", "chuyển cửa sổ"},
    {"switch-group", "chuyển cửa sổ"},
    {"show-desktop", "màn hình nền"},
    {"switch-to-workspace-left", "sang trái một màn hình"},
    {"switch-to-workspace-right", "sang phải một màn hình"},
    {"close", "đóng cửa sổ"},
    {"minimize", "thu nhỏ cửa sổ"},
    {"toggle-fullscreen", "toàn màn hình"},
    {"toggle-message-tray", "trung tâm thông báo"},
    {"screenshot", "chụp màn hình"},
    {"screenshot-window", "chụp màn hình"},
    {"show-screenshot-ui", "chụp màn hình"},
    {"screensaver", "khoá màn hình"},
};

// A linear search; any key not in kNames, including keys of every schema, gets the generic label.
std::string nameFor(std::string_view key) {
  for (const auto &entry : kNames) {
    if (entry.key == key) return std::string(entry.name);
  }
  return "phím tắt của máy";
}

// The accelerator texts of one key: an array of texts, or a single text.
std::vector<std::string> accelerators(GSettings *settings, const char *key) {
  std::vector<std::string> texts;
  // g_settings_get_value returns a reference the caller owns, released at the end.
  // g_variant_get_strv hands out only the array, whose strings belong to the variant, so they are
  // copied before g_free and the unref. A value of any other type yields no texts.
  GVariant *value = g_settings_get_value(settings, key);
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
    gsize count = 0;
    const gchar **items = g_variant_get_strv(value, &count);
    texts.assign(items, items + count);
    g_free(items);
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
    texts.emplace_back(g_variant_get_string(value, nullptr));
  }
  g_variant_unref(value);
  return texts;
}

void readSchema(GSettingsSchema *schema, GSettingsBackend *backend,
                std::vector<SystemShortcut> &out) {
  GSettings *settings = g_settings_new_full(schema, backend, nullptr);
  gchar **keys = g_settings_schema_list_keys(schema);
  // Keys are copied out before the list is freed and then sorted, so the output order does not
  // depend on the schema's own key order.
  std::vector<std::string> sorted(keys, keys + g_strv_length(keys));
  g_strfreev(keys);
  std::sort(sorted.begin(), sorted.end());
  for (const auto &key : sorted) {
    for (const auto &text : accelerators(settings, key.c_str())) {
      // Texts that give no key code are skipped; a key with several texts adds one shortcut per
      // text that parses.
      if (auto accel = parseAccelerator(text)) {
        out.push_back({accel->keyCode, accel->mods, nameFor(key)});
      }
    }
  }
  g_object_unref(settings);
}

}  // namespace

std::vector<SystemShortcut> readDesktopShortcuts(GSettingsSchemaSource *source,
                                                 GSettingsBackend *backend) {
  // The default source may itself be null when no schemas are installed; the result is then empty.
  if (!source) source = g_settings_schema_source_get_default();
  std::vector<SystemShortcut> out;
  if (!source) return out;
  for (const char *id : kSchemas) {
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, id, TRUE);
    // A relocatable schema has no fixed path, so it cannot be opened without one and is skipped
    // like a missing schema.
    if (!schema || g_settings_schema_get_path(schema) == nullptr) {
      if (schema) g_settings_schema_unref(schema);
      continue;  // not installed, or relocatable
    }
    readSchema(schema, backend, out);
    g_settings_schema_unref(schema);
  }
  return out;
}

}  // namespace zelvan
