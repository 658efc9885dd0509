// A real Fcitx5 client for tests, as the GTK and Qt modules are: one input context of fcitx5's
// D-Bus frontend with preedit, formatted preedit and surrounding-text capabilities, and a model of
// the text field behind it that applies what fcitx5 sends (commits, deletions around the cursor,
// preedit, forwarded keys) and what the application itself does with the keys the input method
// lets through. Each key is one synchronous call; fcitx5 sends the engine's signals before its
// answer, and they are applied before the answer is acted on.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::test {

namespace Keysym {
inline constexpr std::uint32_t BackSpace = 0xff08, Tab = 0xff09, Return = 0xff0d, ShiftL = 0xffe1,
                               Space = 0x20;
}
namespace KeyState {
inline constexpr std::uint32_t Shift = 1 << 0, Control = 1 << 2, Alt = 1 << 3;
}
// Capability bits of the input context.
namespace Capability {
inline constexpr std::uint64_t Preedit = 1 << 1, FormattedPreedit = 1 << 4, Password = 1 << 3,
                               SurroundingText = 1 << 6, Sensitive = 1ull << 36;
}

class FieldClient {
 public:
  // Creates and focuses the input context; ok() once zelvan is its input method.
  explicit FieldClient(GDBusConnection *bus);
  ~FieldClient();
  FieldClient(const FieldClient &) = delete;
  FieldClient &operator=(const FieldClient &) = delete;

  bool ok() const { return error_.empty(); }
  const std::string &error() const { return error_; }

  // One key press; answers whether the input method consumed it.
  bool press(std::uint32_t keysym, std::uint32_t state = 0);
  // Types the UTF-8 text key by key, each character as its keysym, "\n" as Return, "\b" as
  // BackSpace and "\t" as Tab; capitals with Shift.
  void type(std::string_view keys);
  void focusOut();
  void focusIn();
  void reset();
  void addCapability(std::uint64_t bits);
  void removeCapability(std::uint64_t bits);
  // What the user typed before with another input method: the text, the cursor at its end.
  void setText(std::string_view text);

  std::string text() const;     // the committed text
  std::string preedit() const;  // the visible preedit
  // The field as the user sees it: the text with the preedit at the cursor.
  std::string shown() const;
  // Whether every part of the preedit is underlined and marked as not to be committed.
  bool preeditUnderlinedNotCommitted() const { return preeditFormatsOk_; }
  // The deletions around the cursor the input method asked for, in code points.
  const std::vector<int> &deletions() const { return deletions_; }
  // The keys forwarded by the input method.
  const std::vector<std::uint32_t> &forwarded() const { return forwarded_; }

 private:
  static void onSignal(GDBusConnection *, const char *, const char *, const char *,
                       const char *signal, GVariant *parameters, gpointer data);
  // Calls a method of the input context; its boolean answer, false when it has none.
  bool call(const char *method, GVariant *parameters = nullptr);
  void applicationKey(std::uint32_t keysym, std::uint32_t state);
  void insert(std::u32string_view text);
  void sendSurroundingText();

  GDBusConnection *bus_;
  std::string path_;
  guint subscription_ = 0;
  std::uint64_t capabilities_ =
      Capability::Preedit | Capability::FormattedPreedit | Capability::SurroundingText;
  std::u32string text_;
  std::size_t cursor_ = 0;
  std::u32string preedit_;
  bool preeditFormatsOk_ = true;
  std::vector<int> deletions_;
  std::vector<std::uint32_t> forwarded_;
  std::string error_;
};

}  // namespace zelvan::test
