// A panel for tests that speaks the KDE input-method panel protocol, which fcitx5 uses to show its
// status area and input panel in a panel process of its own: it owns the panel's bus name, records
// the status-area actions, the menus and the auxiliary text fcitx5 sends, and triggers actions as
// a click in the panel does.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace zelvan::test {

class TestPanel {
 public:
  explicit TestPanel(GDBusConnection *bus);
  ~TestPanel();
  TestPanel(const TestPanel &) = delete;
  TestPanel &operator=(const TestPanel &) = delete;

  bool ok() const { return owned_; }

  // One entry of the status area or of a menu: its action's name and short text.
  struct Entry {
    std::string name;  // without the panel's "/Fcitx/" prefix
    std::string text;
    bool hasMenu = false;
  };
  const std::vector<Entry> &properties() const { return properties_; }
  // The last menu fcitx5 asked the panel to show.
  const std::vector<Entry> &menu() const { return menu_; }
  // The auxiliary text while it is shown, else "".
  std::string aux() const { return auxShown_ ? aux_ : ""; }

  // Clicks the action (a menu opens in menu(); any other action runs in the focused field).
  void trigger(const std::string &name);
  // The menu entry with that text, or null.
  const Entry *menuEntry(const std::string &text) const;

 private:
  static void onSignal(GDBusConnection *, const char *, const char *, const char *,
                       const char *signal, GVariant *parameters, gpointer data);

  GDBusConnection *bus_;
  bool owned_ = false;
  guint subscription_ = 0;
  std::vector<Entry> properties_;
  std::vector<Entry> menu_;
  std::string aux_;
  bool auxShown_ = false;
};

}  // namespace zelvan::test
