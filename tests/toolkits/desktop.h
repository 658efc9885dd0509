// The desktop the toolkit tests type on: a private X server (Xvfb) beside the private
// ibus-daemon, test programs of the real toolkits shown on it, and real key and mouse events
// sent through the XTest extension (xdotool).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "private_ibus.h"

namespace zelvan::test {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;
  bool ok() const { return !display_.empty(); }
  const std::string &display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;  // ":N"
};

// A test program with a one-line field "line" and a text area "area", which reports where they
// are and what they hold (see report.h).
class FieldsWindow {
 public:
  FieldsWindow(const std::string &program, const std::string &title,
               const std::map<std::string, std::string> &environment);
  ~FieldsWindow();
  FieldsWindow(const FieldsWindow &) = delete;
  FieldsWindow &operator=(const FieldsWindow &) = delete;

  // Waits until the window reported its fields; false after the deadline.
  bool ready();
  const std::string &title() const { return title_; }
  // The field's last reported text.
  std::string text(const std::string &field);
  // Waits until the field holds the text; false after the deadline.
  bool shows(const std::string &field, const std::string &text);
  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Place place(const std::string &field);
  // Empties the one-line field from the program itself, as a web page may.
  void emptyLine();

 private:
  void readReports();

  std::string title_;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool ready_ = false;
  std::map<std::string, std::string> texts_;
  std::map<std::string, Place> places_;
};

// The user at the keyboard and mouse of the X server.
class User {
 public:
  User(const PrivateIBus &ibus, std::string display) : ibus_(ibus), display_(std::move(display)) {}
  // Gives the window the keyboard focus, as a click on its title would.
  bool focus(const FieldsWindow &window) const;
  bool click(int x, int y) const;
  // Clicks near the start of the field (before its first or second character), or past the end
  // of its first line.
  bool clickStart(FieldsWindow &window, const std::string &field) const;
  bool clickEnd(FieldsWindow &window, const std::string &field) const;
  // Types the text as key presses.
  bool type(const std::string &text) const;
  // Presses the key of that X key name ("Return").
  bool key(const std::string &name) const;

 private:
  bool xdotool(std::vector<std::string> arguments) const;
  const PrivateIBus &ibus_;
  std::string display_;
};

}  // namespace zelvan::test
