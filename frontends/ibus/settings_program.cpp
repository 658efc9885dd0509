/*
 * Launches the separate settings program that sits beside this executable, without waiting for it,
 * and logs when it is missing or cannot start.
 */
#include "frontends/ibus/settings_program.h"

#include <glib.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/paths.h"

namespace zelvan {

void openSettingsProgram() {
  std::filesystem::path program = executableDirectory() / "zelvan-settings";
  std::error_code error;
  // The error_code overload keeps a failing check from throwing; it just reads as not installed.
  if (!std::filesystem::is_regular_file(program, error)) {
    logLine("no settings program is installed (" + program.string() + ")");
    return;
  }
  std::string path = program.string();
  // g_spawn_async wants a mutable, null-terminated argv, so the path's own buffer is used.
  gchar *argv[] = {path.data(), nullptr};
  GError *failure = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                     &failure)) {
    logLine("starting " + path + " failed: " + failure->message);
    g_error_free(failure);
  }
}

}  // namespace zelvan
