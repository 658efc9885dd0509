// A real IBus client for tests: one input context with preedit, focus and surrounding-text
// capabilities, and a model of the text field behind it that applies what IBus sends (commits,
// deletions around the cursor, preedit) and what the application itself does with the keys the
// input method lets through. Like the GTK client, it commits a preedit shown in commit mode by
// itself when it loses the focus or resets (a click elsewhere).
#pragma once

#include <ibus.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvan::test {

class FieldClient {
 public:
  // Creates and focuses the context and selects the engine zelvan; ok() once it is ready.
  // withSurrounding false makes a client that never gives its text.
  explicit FieldClient(IBusBus *bus, bool withSurrounding = true);
  ~FieldClient();
  FieldClient(const FieldClient &) = delete;
  FieldClient &operator=(const FieldClient &) = delete;

  bool ok() const { return error_.empty(); }
  const std::string &error() const { return error_; }
  IBusInputContext *context() const { return context_; }

  // Like a GTK client with IBUS_ENABLE_SYNC_MODE=1: the answer to a key arrives before the
  // signals the engine sent while handling it, so a key let through reaches the application
  // before them. By default, as in async mode, the signals come first.
  void setSyncMode(bool sync) { sync_ = sync; }

  // One key press and its release; answers whether the input method consumed the press.
  bool press(guint keyval, guint state = 0);
  // Types the UTF-8 text key by key, each character as its keyval, "\n" as Return, "\b" as
  // BackSpace and "\t" as Tab; capitals with Shift.
  void type(std::string_view keys);
  // The engine answers focus changes asynchronously: poll for their effect.
  void focusOut();
  void click();
  // What the user typed before with another input method: the text, the cursor at its end.
  void setText(std::string_view text);
  void focusIn();

  std::string text() const;     // the committed text
  std::string preedit() const;  // the visible preedit
  // The field as the user sees it: the text with the preedit at the cursor.
  std::string shown() const;
  // The deletions around the cursor the input method asked for, in code points.
  const std::vector<int> &deletions() const { return deletions_; }
  bool preeditUnderlined() const { return underlined_; }
  // The keys that reached the application, let through or forwarded by the input method, each
  // with the committed text as it stood when the key arrived.
  const std::vector<std::pair<guint, std::string>> &reached() const { return reached_; }

 private:
  static void onCommit(IBusInputContext *, IBusText *text, gpointer self);
  static void onDelete(IBusInputContext *, gint offset, guint count, gpointer self);
  static void onPreedit(IBusInputContext *, IBusText *text, guint cursor, gboolean visible,
                        guint mode, gpointer self);
  static void onHidePreedit(IBusInputContext *, gpointer self);
  static void onForward(IBusInputContext *, guint keyval, guint keycode, guint state,
                        gpointer self);
  void applicationKey(guint keyval, guint state);
  void commitPreeditInCommitMode();
  void insert(std::u32string_view text);
  void sendSurroundingText();
  void drain();

  IBusInputContext *context_ = nullptr;
  bool withSurrounding_;
  bool sync_ = false;
  std::u32string text_;
  std::size_t cursor_ = 0;
  std::u32string preedit_;
  bool preeditVisible_ = false;
  guint preeditMode_ = IBUS_ENGINE_PREEDIT_CLEAR;
  bool underlined_ = false;
  std::vector<int> deletions_;
  std::vector<std::pair<guint, std::string>> reached_;
  std::string error_;
};

}  // namespace zelvan::test
