/*
 * Drives one fcitx5 input context over D-Bus the way a toolkit client does and keeps a model of
 * the text field behind it. The constructor creates the context, subscribes onSignal to its
 * signals and focuses it; every later request goes through call, which applies the queued signals
 * before it returns the boolean answer. onSignal and applicationKey both edit text_ and cursor_,
 * so a commit and a key forwarded behind it land in the order they were sent. sendSurroundingText
 * reports the field back after each key and each focus.
 */
#include "field_client.h"

#include "platform/utf.h"
#include "private_fcitx5.h"

namespace zelvan::test {
namespace {

constexpr const char *kService = "org.fcitx.Fcitx5";
constexpr const char *kContextInterface = "org.fcitx.Fcitx.InputContext1";
// Format flags of a preedit part, as named; onSignal requires both on every part.
constexpr int kUnderline = 1 << 3, kDontCommit = 1 << 5;

// Follows the X11 keysym convention: printable ASCII and Latin-1 are their own keysym, and any
// other character is 0x01000000 plus its code point, so U+1EA1 becomes 0x01001ea1.
std::uint32_t keysymOf(char32_t c) {
  if (c == U'\n') return Keysym::Return;
  if (c == U'\b') return Keysym::BackSpace;
  if (c == U'\t') return Keysym::Tab;
  return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff) ? c : 0x01000000 | c;
}

// Maps a key back to the character it would insert in the field; 0 means it inserts nothing, as
// for ShiftL (0xffe1).
char32_t characterOf(std::uint32_t keysym) {
  if (keysym == Keysym::Return) return U'\n';
  if (keysym == Keysym::Tab) return U'\t';
  if (keysym >= 0x20 && keysym <= 0xff) return keysym;
  return (keysym & 0xff000000) == 0x01000000 ? keysym & 0xffffff : 0;
}

}  // namespace

FieldClient::FieldClient(GDBusConnection *bus) : bus_(bus) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE("a(ss)"));
  g_variant_builder_add(&args, "(ss)", "program", "zelvan-test");
  GError *failure = nullptr;
  GVariant *reply = g_dbus_connection_call_sync(
      bus_, kService, "/org/freedesktop/portal/inputmethod", "org.fcitx.Fcitx.InputMethod1",
      "CreateInputContext", g_variant_new("(a(ss))", &args), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &failure);
  // On failure path_ stays empty, which the destructor checks to skip teardown, and no signal
  // subscription is made.
  if (!reply) {
    error_ = std::string("CreateInputContext failed: ") + failure->message;
    g_error_free(failure);
    return;
  }
  const char *path = nullptr;
  // Takes the context's object path and skips the byte array that follows it.
  g_variant_get(reply, "(&o@ay)", &path, nullptr);
  path_ = path;
  g_variant_unref(reply);
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, nullptr, kContextInterface, nullptr, path_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      onSignal, this, nullptr);
  // Sent before focusIn, so the context already has its capabilities and a cursor rectangle when
  // it gains the focus.
  call("SetCapability", g_variant_new("(t)", capabilities_));
  call("SetCursorRect", g_variant_new("(iiii)", 100, 200, 1, 16));
  focusIn();
  GVariant *current = g_dbus_connection_call_sync(
      bus_, kService, "/controller", "org.fcitx.Fcitx.Controller1", "CurrentInputMethod", nullptr,
      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // If the call fails, name stays empty and error() reports the input method as ''.
  const char *name = "";
  if (current) g_variant_get(current, "(&s)", &name);
  if (std::string(name) != "zelvan") error_ = std::string("the input method is '") + name + "'";
  if (current) g_variant_unref(current);
}

FieldClient::~FieldClient() {
  // A context that was never created has nothing to destroy or unsubscribe.
  if (path_.empty()) return;
  call("DestroyIC");
  g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  drainEvents();
}

bool FieldClient::call(const char *method, GVariant *parameters) {
  GVariant *reply = g_dbus_connection_call_sync(bus_, kService, path_.c_str(), kContextInterface,
                                                method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                -1, nullptr, nullptr);
  // The signals the engine sent before the answer.
  drainEvents();
  // Methods that answer nothing, and failed calls, yield false.
  gboolean answer = FALSE;
  if (reply && g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
    g_variant_get(reply, "(b)", &answer);
  }
  if (reply) g_variant_unref(reply);
  return answer == TRUE;
}

void FieldClient::onSignal(GDBusConnection *, const char *, const char *, const char *,
                           const char *signal, GVariant *parameters, gpointer data) {
  auto *self = static_cast<FieldClient *>(data);
  std::string name = signal;
  if (name == "CommitString") {
    const char *text = nullptr;
    g_variant_get(parameters, "(&s)", &text);
    self->insert(toScalars(text));
  } else if (name == "DeleteSurroundingText") {
    gint offset = 0;
    guint count = 0;
    g_variant_get(parameters, "(iu)", &offset, &count);
    self->deletions_.push_back(static_cast<int>(count));
    // The offset is relative to the cursor, and both are in code points; the start is clamped to
    // the text and the count to what follows it. With "as " and the cursor at 3, offset -3 and
    // count 3 give from 0 and n 3, which leaves an empty field with the cursor at 0.
    std::size_t from =
        std::min(self->text_.size(),
                 std::size_t(std::max<std::int64_t>(0, std::int64_t(self->cursor_) + offset)));
    std::size_t n = std::min<std::size_t>(count, self->text_.size() - from);
    self->text_.erase(from, n);
    if (self->cursor_ > from) self->cursor_ = std::max(from, self->cursor_ - n);
  } else if (name == "UpdateFormattedPreedit") {
    GVariantIter *parts = nullptr;
    gint caret = 0;
    g_variant_get(parameters, "(a(si)i)", &parts, &caret);
    // Each update replaces the whole preedit. An update with no parts clears it and still counts
    // as well formatted. The caret is not used.
    self->preedit_.clear();
    self->preeditFormatsOk_ = true;
    const char *text = nullptr;
    gint format = 0;
    while (g_variant_iter_loop(parts, "(&si)", &text, &format)) {
      self->preedit_ += toScalars(text);
      if ((format & (kUnderline | kDontCommit)) != (kUnderline | kDontCommit)) {
        self->preeditFormatsOk_ = false;
      }
    }
    g_variant_iter_free(parts);
  } else if (name == "ForwardKey") {
    guint keysym = 0, state = 0;
    gboolean release = FALSE;
    g_variant_get(parameters, "(uub)", &keysym, &state, &release);
    // Only presses are recorded and applied, as the application would apply them; releases are
    // dropped.
    if (release) return;
    self->forwarded_.push_back(keysym);
    // Runs after any commit delivered before it, so "mốc" followed by a forwarded Return gives
    // "mốc\n".
    self->applicationKey(keysym, state);
  }
}

void FieldClient::insert(std::u32string_view text) {
  text_.insert(cursor_, text);
  cursor_ += text.size();
}

void FieldClient::applicationKey(std::uint32_t keysym, std::uint32_t state) {
  // BackSpace removes the code point before the cursor. Characters are inserted at the cursor
  // unless Control is held, so Ctrl+Alt+v adds nothing.
  if (keysym == Keysym::BackSpace) {
    if (cursor_ > 0) text_.erase(--cursor_, 1);
    return;
  }
  char32_t c = characterOf(keysym);
  if (c != 0 && !(state & KeyState::Control)) insert(std::u32string(1, c));
}

void FieldClient::sendSurroundingText() {
  // Without the capability the engine is told nothing about the field. Anchor and cursor are the
  // same position, so no selection is reported.
  if (!(capabilities_ & Capability::SurroundingText)) return;
  auto cursor = static_cast<guint>(cursor_);
  call("SetSurroundingText", g_variant_new("(suu)", fromScalars(text_).c_str(), cursor, cursor));
}

bool FieldClient::press(std::uint32_t keysym, std::uint32_t state) {
  // The press answer decides whether the field applies the key itself. The release is always sent
  // afterwards, and its answer is ignored.
  bool handled = call("ProcessKeyEvent", g_variant_new("(uuubu)", keysym, 0u, state, FALSE, 0u));
  if (!handled) applicationKey(keysym, state);
  call("ProcessKeyEvent", g_variant_new("(uuubu)", keysym, 0u, state, TRUE, 0u));
  // Reports the field as it stands after the key, including any edit the application made.
  sendSurroundingText();
  return handled;
}

void FieldClient::type(std::string_view keys) {
  for (char32_t c : toScalars(keys)) {
    // Only A to Z carry Shift; every other character is sent without modifiers.
    bool shifted = c >= U'A' && c <= U'Z';
    press(keysymOf(c), shifted ? KeyState::Shift : 0);
  }
}

void FieldClient::focusOut() {
  call("FocusOut");
}

void FieldClient::focusIn() {
  call("FocusIn");
  // Lets the engine see the field's current text as soon as it has the focus.
  sendSurroundingText();
}

void FieldClient::reset() {
  call("Reset");
}

void FieldClient::addCapability(std::uint64_t bits) {
  capabilities_ |= bits;
  // The whole mask is sent again, not just the bits that changed.
  call("SetCapability", g_variant_new("(t)", capabilities_));
}

void FieldClient::removeCapability(std::uint64_t bits) {
  capabilities_ &= ~bits;
  call("SetCapability", g_variant_new("(t)", capabilities_));
}

void FieldClient::setText(std::string_view text) {
  text_ = toScalars(text);
  // The preedit is left as it is; only the committed text and the cursor change.
  cursor_ = text_.size();
  sendSurroundingText();
}

std::string FieldClient::text() const {
  return fromScalars(text_);
}

std::string FieldClient::preedit() const {
  return fromScalars(preedit_);
}

std::string FieldClient::shown() const {
  std::u32string shown = text_;
  // cursor_ counts code points, so the preedit is placed before the right character.
  shown.insert(cursor_, preedit_);
  return fromScalars(shown);
}

}  // namespace zelvan::test
