/*
 * Starts the private X server, runs the toolkit test programs on it and plays the user through
 * xdotool. XServer learns the display number from Xvfb over a pipe and exports it as DISPLAY.
 * FieldsWindow starts a program with its standard output on a non-blocking pipe and parses the
 * "ready", "field" and "text" lines into maps, which every query refreshes first. User runs
 * xdotool through the private IBus with that display, then pauses so the answers settle. A
 * window's places mean something only once ready() has returned true.
 */
#include "desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>

namespace zelvan::test {
namespace {

// A report line's text with its escapes undone.
std::string unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash takes the next character as it is, except that "n" gives a line feed; a lone
    // trailing backslash is kept. For the seven characters a\\b\n the result is a, backslash, b,
    // line feed.
    if (text[i] == '\\' && i + 1 < text.size()) {
      plain += text[++i] == 'n' ? '\n' : text[i];
    } else {
      plain += text[i];
    }
  }
  return plain;
}

}  // namespace

XServer::XServer() {
  int fds[2];
  // On failure pid_ stays -1 and display_ empty, so ok() is false.
  if (pipe(fds) != 0) return;
  // Xvfb writes the display number it chose to the descriptor it is given, then serves.
  std::string fd = std::to_string(fds[1]);
  pid_ = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
               {{"PATH", "/usr/bin:/bin"}});
  // Closing our copy of the write end leaves Xvfb as its only writer, so the pipe ends if Xvfb
  // exits.
  close(fds[1]);
  // Empty when the spawn failed or nothing came, and then DISPLAY is left alone.
  std::string number = pid_ > 0 ? readLine(fds[0], 20) : "";
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
  // The private ibus-daemon names its address file after this variable, and Qt finds the daemon
  // only through the file of its own display: both must see the same display.
  if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
  if (pid_ > 0) stopGroup(pid_);
}

FieldsWindow::FieldsWindow(const std::string &program, const std::string &title,
                           const std::map<std::string, std::string> &environment)
    : title_(title) {
  int fds[2];
  // With O_CLOEXEC, programs spawned later inherit neither end of this window's pipe.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = spawn({program, title}, environment, fds[1]);
  close(fds[1]);
  out_ = fds[0];
  // Non-blocking, so readReports takes what is there and returns instead of waiting for the
  // program.
  fcntl(out_, F_SETFL, O_NONBLOCK);
}

FieldsWindow::~FieldsWindow() {
  if (pid_ > 0) stopGroup(pid_);
  if (out_ >= 0) close(out_);
}

void FieldsWindow::readReports() {
  char buffer[4096];
  ssize_t n;
  while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0) pending_.append(buffer, n);
  std::size_t end;
  // Only whole lines are parsed; a partial tail stays in pending_ until its line feed arrives.
  while ((end = pending_.find('\n')) != std::string::npos) {
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "ready") {
      ready_ = true;
    } else if (kind == "field") {
      Place &p = places_[name];
      words >> p.x >> p.y >> p.width >> p.height;
    } else if (kind == "text") {
      // The text starts after "kind name " with single spaces, as reportText writes them: for
      // "text line abc", at is 10 and the text is "abc"; "text line " is exactly 10 long and gives
      // "".
      std::size_t at = kind.size() + 1 + name.size() + 1;
      texts_[name] = line.size() > at ? unescaped(line.substr(at)) : "";
    }
  }
}

bool FieldsWindow::ready() {
  return pollUntil([this] {
    readReports();
    return ready_;
  });
}

std::string FieldsWindow::text(const std::string &field) {
  readReports();
  // A field never reported reads as "", since operator[] inserts an empty entry.
  return texts_[field];
}

bool FieldsWindow::shows(const std::string &field, const std::string &text) {
  return pollUntil([&] { return this->text(field) == text; }, 5);
}

FieldsWindow::Place FieldsWindow::place(const std::string &field) {
  readReports();
  return places_[field];
}

void FieldsWindow::emptyLine() {
  kill(pid_, SIGUSR1);
}

bool User::xdotool(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), "xdotool");
  auto done = ibus_.run(arguments, {{"DISPLAY", display_}});
  // The toolkits answer through the daemon: let them, and this process's bus, catch up.
  pollUntil([] { return false; }, 0.3);
  return done.status == 0;
}

bool User::focus(const FieldsWindow &window) const {
  return xdotool(
      {"search", "--sync", "--name", "^" + window.title() + "$", "windowfocus", "--sync"});
}

bool User::click(int x, int y) const {
  return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

bool User::clickStart(FieldsWindow &window, const std::string &field) const {
  auto p = window.place(field);
  // Ten pixels in from the left, halfway down: a field at (0, 30), 25 high, is clicked at (10,
  // 42).
  return click(p.x + 10, p.y + p.height / 2);
}

bool User::clickEnd(FieldsWindow &window, const std::string &field) const {
  auto p = window.place(field);
  // Forty pixels inside the right edge: a field at x 0, 480 wide, is clicked at x 440.
  return click(p.x + p.width - 40, p.y + p.height / 2);
}

bool User::key(const std::string &name) const {
  return xdotool({"key", name});
}

bool User::type(const std::string &text) const {
  // Twenty milliseconds between keys; "--" keeps a text that starts with "-" from being read as an
  // option.
  std::vector<std::string> arguments{"type", "--delay", "20", "--"};
  arguments.push_back(text);
  return xdotool(arguments);
}

}  // namespace zelvan::test
