/*
 * Tests `readDesktopShortcuts` against GSettings schemas compiled into the test schema folder.
 * They are read through an in-memory backend, so the user's own settings are neither read nor
 * changed. Each test builds a fresh backend, so the values start at the schema defaults. The
 * expected lists give each binding's key code, modifiers and Vietnamese name.
 */
#include "platform/desktop_shortcuts.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include "platform/key_event.h"

namespace zelvan {
namespace {

// Schemas compiled from tests/platform/fixtures, read through an in-memory settings backend.
class DesktopShortcuts : public ::testing::Test {
 protected:
  DesktopShortcuts() {
    GError *error = nullptr;
    source =
        g_settings_schema_source_new_from_directory(ZELVAN_TEST_SCHEMA_DIR, nullptr, TRUE, &error);
    // A failure is recorded, but the fixture is still built with a null source, so the destructor
    // checks for null before releasing it.
    if (!source) ADD_FAILURE() << (error ? error->message : "no schema source");
    g_clear_error(&error);
  }
  ~DesktopShortcuts() override {
    if (source) g_settings_schema_source_unref(source);
    g_object_unref(backend);
  }

  GSettingsSchemaSource *source = nullptr;
  GSettingsBackend *backend = g_memory_settings_backend_new();
};

// The expected list is compared in order, so the order `readDesktopShortcuts` returns is part of
// the check.
TEST_F(DesktopShortcuts, ReadsEveryBindingWithAKeyCodeAndNamesTheKnownOnes) {
  const std::vector<SystemShortcut> expected{
      {118, VupaMod::Option, "đóng cửa sổ"},
      {120, VupaMod::Control | VupaMod::Shift, "phím tắt của máy"},
      {49, VupaMod::Command, "đổi bộ gõ"},
      {37, VupaMod::Control | VupaMod::Option, "khoá màn hình"},
  };
  EXPECT_EQ(readDesktopShortcuts(source, backend), expected);
}

TEST_F(DesktopShortcuts, FollowTheUsersChanges) {
  GSettingsSchema *schema =
      g_settings_schema_source_lookup(source, "org.gnome.desktop.wm.keybindings", FALSE);
  ASSERT_NE(schema, nullptr);
  GSettings *settings = g_settings_new_full(schema, backend, nullptr);
  const char *none[] = {nullptr};
  const char *moved[] = {"<Control><Alt>space", nullptr};
  // Clearing "close" removes that binding, so the former second entry moves to the front.
  g_settings_set_strv(settings, "close", none);
  g_settings_set_strv(settings, "switch-input-source", moved);
  auto shortcuts = readDesktopShortcuts(source, backend);
  EXPECT_EQ(shortcuts.front(),
            (SystemShortcut{120, VupaMod::Control | VupaMod::Shift, "phím tắt của máy"}));
  // The moved binding keeps its key code but now carries Control and Option.
  EXPECT_EQ(shortcuts[1], (SystemShortcut{49, VupaMod::Control | VupaMod::Option, "đổi bộ gõ"}));
  // The settings object and schema were created in this test, so it releases them itself.
  g_object_unref(settings);
  g_settings_schema_unref(schema);
}

}  // namespace
}  // namespace zelvan
