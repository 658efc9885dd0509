/*
 * Models a text field as an IBus client, keeping its text as Unicode scalars with a caret and
 * mirroring the preedit the engine sends, so tests can compare what the user would see. The
 * constructor creates an input context, connects handlers that edit text_, cursor_ and the preedit
 * state, selects the zelvan engine and waits until it is active. press sends the surrounding text
 * and the key, applies unconsumed keys as an application would, then sends the release. On focus
 * out or a click, the client commits the preedit itself when its mode asks for that.
 */
#include "field_client.h"

#include "platform/utf.h"
#include "private_ibus.h"

namespace zelvan::test {
namespace {

std::u32string scalarsOf(IBusText *text) {
  return toScalars(ibus_text_get_text(text));
}

bool hasUnderline(IBusText *text) {
  IBusAttrList *attrs = ibus_text_get_attributes(text);
  // The scan stops at the first index that has no attribute.
  for (guint i = 0; attrs && ibus_attr_list_get(attrs, i); ++i) {
    if (ibus_attribute_get_attr_type(ibus_attr_list_get(attrs, i)) == IBUS_ATTR_TYPE_UNDERLINE) {
      return true;
    }
  }
  return false;
}

// Scripts write Return, BackSpace and Tab as '\n', '\b' and '\t'. Every other scalar maps through
// ibus_unicode_to_keyval.
guint keyvalOf(char32_t c) {
  switch (c) {
    case '\n':
      return IBUS_KEY_Return;
    case '\b':
      return IBUS_KEY_BackSpace;
    case '\t':
      return IBUS_KEY_Tab;
    default:
      return ibus_unicode_to_keyval(c);
  }
}

}  // namespace

FieldClient::FieldClient(IBusBus *bus, bool withSurrounding) : withSurrounding_(withSurrounding) {
  context_ = ibus_bus_create_input_context(bus, "zelvan-test");
  if (!context_) {
    error_ = "no input context";
    return;
  }
  g_signal_connect(context_, "commit-text", G_CALLBACK(onCommit), this);
  g_signal_connect(context_, "delete-surrounding-text", G_CALLBACK(onDelete), this);
  g_signal_connect(context_, "update-preedit-text-with-mode", G_CALLBACK(onPreedit), this);
  g_signal_connect(context_, "hide-preedit-text", G_CALLBACK(onHidePreedit), this);
  g_signal_connect(context_, "forward-key-event", G_CALLBACK(onForward), this);
  // The capabilities of IBus's GTK modules, which commit the preedit themselves.
  guint caps = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_SYNC_PROCESS_KEY;
  // Without this capability the field models a client that gives no text, such as a browser, and
  // sendSurroundingText sends nothing.
  if (withSurrounding) caps |= IBUS_CAP_SURROUNDING_TEXT;
  ibus_input_context_set_capabilities(context_, caps);
  ibus_input_context_set_client_commit_preedit(context_, TRUE);
  ibus_input_context_focus_in(context_);
  ibus_input_context_set_engine(context_, "zelvan");
  // Each poll takes its own reference to the engine description and releases it.
  bool selected = pollUntil([this] {
    IBusEngineDesc *desc = ibus_input_context_get_engine(context_);
    bool ours = desc && g_str_equal(ibus_engine_desc_get_name(desc), "zelvan");
    if (desc) g_object_unref(desc);
    return ours;
  });
  if (!selected) error_ = "the engine zelvan was not selected";
  // Toolkits tell where the caret is as soon as the field has the focus.
  ibus_input_context_set_cursor_location(context_, 40, 60, 1, 18);
  // The engine asks for the surrounding text once it has the focus.
  if (selected && withSurrounding &&
      !pollUntil([this] { return ibus_input_context_needs_surrounding_text(context_); })) {
    error_ = "the engine never asked for the surrounding text";
  }
}

// Handlers are disconnected first so that no signal delivered during destruction reaches a freed
// object.
FieldClient::~FieldClient() {
  if (!context_) return;
  g_signal_handlers_disconnect_by_data(context_, this);
  ibus_proxy_destroy(IBUS_PROXY(context_));
  g_object_unref(context_);
}

// Runs pending main-loop events without blocking until none is left.
void FieldClient::drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

void FieldClient::sendSurroundingText() {
  if (!withSurrounding_) return;
  // The caret is both anchor and cursor, so the engine never sees a selection.
  auto cursor = static_cast<guint>(cursor_);
  ibus_input_context_set_surrounding_text(
      context_, ibus_text_new_from_string(fromScalars(text_).c_str()), cursor, cursor);
}

bool FieldClient::press(guint keyval, guint state) {
  sendSurroundingText();
  bool consumed = ibus_input_context_process_key_event(context_, keyval, 0, state);
  // In sync mode the key is applied before the signals that came with its answer are handled, as a
  // sync client does. Otherwise those signals land first.
  if (!sync_) drain();
  if (!consumed) applicationKey(keyval, state);
  drain();
  // The release goes out without waiting, as toolkits send it; the next call queues behind it.
  ibus_input_context_process_key_event_async(context_, keyval, 0, state | IBUS_RELEASE_MASK, -1,
                                             nullptr, nullptr, nullptr);
  return consumed;
}

void FieldClient::type(std::string_view keys) {
  for (char32_t c : toScalars(keys)) {
    // Only ASCII capitals get Shift.
    bool capital = c >= 'A' && c <= 'Z';
    press(keyvalOf(c), capital ? IBUS_SHIFT_MASK : 0);
  }
}

// What a text field does with a key the input method lets through.
void FieldClient::applicationKey(guint keyval, guint state) {
  // Every key that gets here is recorded with the text before it acts, including keys with
  // modifiers, which change nothing.
  reached_.emplace_back(keyval, text());
  if (state & (IBUS_CONTROL_MASK | IBUS_MOD1_MASK | IBUS_SUPER_MASK)) return;
  if (keyval == IBUS_KEY_BackSpace) {
    // BackSpace erases the scalar before the caret and moves the caret onto it.
    if (cursor_ > 0) text_.erase(--cursor_, 1);
  } else if (keyval == IBUS_KEY_Left) {
    if (cursor_ > 0) --cursor_;
  } else if (keyval == IBUS_KEY_Right) {
    if (cursor_ < text_.size()) ++cursor_;
  } else if (keyval == IBUS_KEY_Return) {
    insert(U"\n");
  } else if (keyval == IBUS_KEY_Tab) {
    insert(U"\t");
  } else if (char32_t c = ibus_keyval_to_unicode(keyval); c >= 0x20 && c != 0x7f) {
    insert(std::u32string(1, c));
  }
}

void FieldClient::insert(std::u32string_view text) {
  text_.insert(cursor_, text);
  cursor_ += text.size();
}

void FieldClient::commitPreeditInCommitMode() {
  // Only a visible preedit in commit mode is inserted; in either case it is hidden afterwards.
  if (preeditVisible_ && preeditMode_ == IBUS_ENGINE_PREEDIT_COMMIT) insert(preedit_);
  preeditVisible_ = false;
}

void FieldClient::focusOut() {
  commitPreeditInCommitMode();
  ibus_input_context_focus_out(context_);
}

void FieldClient::click() {
  commitPreeditInCommitMode();
  ibus_input_context_reset(context_);
}

void FieldClient::focusIn() {
  ibus_input_context_focus_in(context_);
  // With surrounding text, waits until the engine asks for it again.
  pollUntil(
      [this] { return !withSurrounding_ || ibus_input_context_needs_surrounding_text(context_); });
}

void FieldClient::setText(std::string_view text) {
  text_ = toScalars(text);
  cursor_ = text_.size();
}

std::string FieldClient::text() const {
  return fromScalars(text_);
}

std::string FieldClient::preedit() const {
  return preeditVisible_ ? fromScalars(preedit_) : "";
}

std::string FieldClient::shown() const {
  std::u32string all = text_;
  if (preeditVisible_) all.insert(cursor_, preedit_);
  return fromScalars(all);
}

void FieldClient::onCommit(IBusInputContext *, IBusText *text, gpointer self) {
  static_cast<FieldClient *>(self)->insert(scalarsOf(text));
}

void FieldClient::onDelete(IBusInputContext *, gint offset, guint count, gpointer self) {
  auto *field = static_cast<FieldClient *>(self);
  // The offset is relative to the caret. With the caret at 5, offset -2 and count 2, scalars 3 and
  // 4 go and the caret becomes max(3, 3) = 3. A deletion at or after the caret leaves the caret
  // where it is.
  auto start = static_cast<std::ptrdiff_t>(field->cursor_) + offset;
  if (start < 0 || static_cast<std::size_t>(start) + count > field->text_.size()) {
    field->deletions_.push_back(-1);  // outside the text: a fault of the input method
    return;
  }
  field->text_.erase(static_cast<std::size_t>(start), count);
  if (static_cast<std::size_t>(start) < field->cursor_) {
    field->cursor_ = std::max<std::size_t>(start, field->cursor_ - count);
  }
  field->deletions_.push_back(static_cast<int>(count));
}

void FieldClient::onPreedit(IBusInputContext *, IBusText *text, guint, gboolean visible, guint mode,
                            gpointer self) {
  auto *field = static_cast<FieldClient *>(self);
  field->preeditMode_ = mode;
  field->preedit_ = scalarsOf(text);
  field->preeditVisible_ = visible;
  // An empty preedit keeps the last underline state.
  if (!field->preedit_.empty()) field->underlined_ = hasUnderline(text);
}

void FieldClient::onHidePreedit(IBusInputContext *, gpointer self) {
  static_cast<FieldClient *>(self)->preeditVisible_ = false;
}

// Applied at once, in order with the commits: a GTK client applies them later, which the
// engine allows for. A release does nothing in a text field.
void FieldClient::onForward(IBusInputContext *, guint keyval, guint, guint state, gpointer self) {
  if (!(state & IBUS_RELEASE_MASK)) static_cast<FieldClient *>(self)->applicationKey(keyval, state);
}

}  // namespace zelvan::test
