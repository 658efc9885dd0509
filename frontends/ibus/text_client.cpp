#include "frontends/ibus/text_client.h"

#include <string>

#include "platform/utf.h"

namespace zelvan {
namespace {

guint codePointCount(std::string_view text) {
  return static_cast<guint>(toScalars(text).size());
}

// IBus takes ownership of a floating IBusText passed to it.
IBusText *textOf(std::string_view text) {
  return ibus_text_new_from_string(std::string(text).c_str());
}

}  // namespace

void IBusTextClient::insertText(std::string_view text, VupaRange replacement) {
  bool hadPreedit = !surrounding_.preedit().empty();
  auto deletion = surrounding_.replace(replacement, text);
  if (silent_) return;
  if (hadPreedit) ibus_engine_hide_preedit_text(engine_);
  if (deletion) ibus_engine_delete_surrounding_text(engine_, deletion->offset, deletion->count);
  if (!text.empty()) ibus_engine_commit_text(engine_, textOf(text));
}

void IBusTextClient::setMarkedText(std::string_view text, VupaRange selection, VupaRange) {
  surrounding_.setPreedit(text);
  if (silent_) return;
  IBusText *preedit = textOf(text);
  guint length = codePointCount(text);
  if (length > 0) {
    ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
                               static_cast<gint>(length));
  }
  guint caret = length;
  if (selection.found() && selection.location >= 0) {
    caret = codePointCount(fromUtf16(toUtf16(text).substr(0, selection.location)));
  }
  ibus_engine_update_preedit_text_with_mode(engine_, preedit, caret, length > 0,
                                            IBUS_ENGINE_PREEDIT_COMMIT);
}

void IBusTextClient::presentHint(std::string_view text, Rect anchor) {
  if (text.empty() || anchor.isZero()) {
    ibus_engine_hide_auxiliary_text(engine_);
    return;
  }
  ibus_engine_update_auxiliary_text(engine_, textOf(text), TRUE);
}

}  // namespace zelvan
