#include "ui/accessibility.h"

#include <gio/gio.h>

namespace zelvan::ui {
namespace {

const char kSchema[] = "org.gnome.desktop.interface";
const char kKey[] = "toolkit-accessibility";

class DesktopAccessibility final : public VupaAccessibility {
 public:
  bool trusted() override {
    GSettings *settings = open();
    if (!settings) return true;
    bool on = g_settings_get_boolean(settings, kKey);
    g_object_unref(settings);
    return on;
  }
  void ask() override {
    GSettings *settings = open();
    if (!settings) return;
    g_settings_set_boolean(settings, kKey, TRUE);
    g_settings_sync();
    g_object_unref(settings);
  }

 private:
  // The settings object, or null when the schema or its key is not installed.
  static GSettings *open() {
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema =
        source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema) return nullptr;
    bool hasKey = g_settings_schema_has_key(schema, kKey);
    g_settings_schema_unref(schema);
    return hasKey ? g_settings_new(kSchema) : nullptr;
  }
};

}  // namespace

std::shared_ptr<VupaAccessibility> desktopAccessibility() {
  return std::make_shared<DesktopAccessibility>();
}

}  // namespace zelvan::ui
