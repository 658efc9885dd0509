// zelvan-pad: the whole input-method host in a terminal. In a terminal the user types into a
// field drawn there; with standard input from a file or a pipe, the input is typed through the
// same session and the field's final text is printed.
#include <glib-unix.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "frontends/pad/app.h"
#include "frontends/pad/screen.h"
#include "frontends/pad/script.h"
#include "host/startup.h"
#include "platform/app_id.h"

namespace {

using namespace zelvan;
using namespace zelvan::pad;

constexpr const char *kUsage =
    "usage: zelvan-pad\n"
    "Type Vietnamese (Telex or VNI) into a text field in the terminal. F2 opens the input menu,\n"
    "F10 or Control+C quits, Control+Space switches Vietnamese input on and off.\n"
    "When standard input is not a terminal, its text is typed into the field and the field's\n"
    "final text is printed.\n";

// Wide characters need a UTF-8 locale; the C locale would show Vietnamese as question marks.
void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

struct Run {
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  PadApp app;
  guint input = 0;  // the watch on standard input while it exists
  int status = 0;
  ~Run() {
    if (input != 0) g_source_remove(input);
    g_main_loop_unref(loop);
  }
  // Ends the run from a watch callback, which then removes itself.
  gboolean stop() {
    input = 0;
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
  }
};

struct ScriptRun {
  Run &run;
  ScriptTyper typer{run.app};
};

gboolean onScriptInput(gint fd, GIOCondition, gpointer data) {
  auto *script = static_cast<ScriptRun *>(data);
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return G_SOURCE_CONTINUE;
  std::optional<std::string> error;
  if (n < 0) error = std::string("cannot read standard input: ") + std::strerror(errno);
  if (n > 0) error = script->typer.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  if (n == 0) error = script->typer.end();
  if (!error && n > 0) return G_SOURCE_CONTINUE;
  if (error) {
    std::cerr << "zelvan-pad: " << *error << "\n";
    script->run.status = 1;
  }
  return script->run.stop();
}

int runScript(Run &run) {
  ScriptRun script{run};
  auto condition = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);
  run.input = g_unix_fd_add(STDIN_FILENO, condition, onScriptInput, &script);
  g_main_loop_run(run.loop);
  run.app.finish();
  if (run.status == 0) std::cout << run.app.field().text() << std::flush;
  return run.status;
}

struct TerminalRun {
  Run &run;
  Screen screen;
};

gboolean onKeys(gint, GIOCondition, gpointer data) {
  auto *terminal = static_cast<TerminalRun *>(data);
  if (!terminal->screen.readKeys(terminal->run.app)) return terminal->run.stop();
  terminal->screen.draw(terminal->run.app);
  return G_SOURCE_CONTINUE;
}

constexpr guint kRedrawMs = 100;

gboolean onRedraw(gpointer data) {
  auto *terminal = static_cast<TerminalRun *>(data);
  terminal->screen.draw(terminal->run.app);
  return G_SOURCE_CONTINUE;
}

int runTerminal(Run &run) {
  TerminalRun terminal{run, {}};
  run.input = g_unix_fd_add(STDIN_FILENO, G_IO_IN, onKeys, &terminal);
  // A change made elsewhere (another pad, the settings file) shows at once.
  auto redraw = NotificationCenter::defaultCenter().observe(
      Notification::settingsChanged, [&terminal] { terminal.screen.draw(terminal.run.app); });
  run.app.setRedraw([&terminal] { terminal.screen.draw(terminal.run.app); });
  terminal.screen.draw(run.app);
  // Work that finishes later (a voice result, a note that times out) changes the field or the
  // status between keys; curses sends only what changed, so a frequent redraw is cheap.
  guint redrawing = g_timeout_add(kRedrawMs, onRedraw, &terminal);
  g_main_loop_run(run.loop);
  g_source_remove(redrawing);
  run.app.finish();
  run.app.setRedraw({});
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  useUtf8Locale();
  VupaStartup::prepare();
  Run run;
  VupaStartup::Termination termination([&run] { g_main_loop_quit(run.loop); });
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return runTerminal(run);
  return runScript(run);
}
