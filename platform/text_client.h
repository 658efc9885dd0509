// The six operations a typing session needs from the focused text field, and what the field
// tells about itself beyond its text: whether it takes secret input, and where the hint beside its
// caret goes. Ranges count UTF-16 code units, as the session's bookkeeping does; text crosses the
// interface as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/utf.h"

namespace zelvan {

struct VupaRange {
  static constexpr std::int64_t NotFound = std::numeric_limits<std::int64_t>::max();

  std::int64_t location = NotFound;
  std::int64_t length = 0;

  static constexpr VupaRange none() { return {NotFound, NotFound}; }
  bool found() const { return location != NotFound; }
  bool operator==(const VupaRange &) const = default;
};

class VupaTextClient {
 public:
  virtual ~VupaTextClient() = default;

  // Inserts text replacing the range; VupaRange::none() means at the selection, replacing any
  // marked text.
  virtual void insertText(std::string_view text, VupaRange replacement) = 0;
  // Shows text as marked (composing, underlined) text; the selection is relative to it.
  virtual void setMarkedText(std::string_view text, VupaRange selection, VupaRange replacement) = 0;
  // Shows a message of the input method (a status, a short note) where marked text goes. Unlike
  // typed text it never becomes part of the field, also not when the field commits its marked
  // text by itself on losing the focus. By default it is shown as marked text.
  virtual void showMessage(std::string_view text) {
    setMarkedText(text, {utf16Length(text), 0}, VupaRange::none());
  }
  // The selection; location NotFound when unknown.
  virtual VupaRange selectedRange() = 0;
  // The marked text; location NotFound when there is none.
  virtual VupaRange markedRange() = 0;
  // The plain text of the range; none when the field cannot give it.
  virtual std::optional<std::string> substring(VupaRange range) = 0;
  // For a field that does not give its text: whether it can delete what stands right before the
  // caret without positions, and doing so: deleting the count Unicode scalars before the caret
  // (and the marked text) and inserting text there. The caller knows from its own record what
  // the deleted scalars are.
  virtual bool canReplaceBeforeCaret() { return false; }
  virtual void replaceBeforeCaret(std::size_t /*count*/, std::string_view /*text*/) {}
  // The caret in screen coordinates; the zero rectangle when unknown.
  virtual Rect caretRect() = 0;

  // Whether the field takes secret input (a password or a PIN); a field that does not say is
  // not secret.
  virtual bool isSecure() { return false; }
  // Shows text beside the anchor for this field, or hides it when the text is empty or the
  // anchor is the zero rectangle. A field with no place for a hint shows nothing.
  virtual void presentHint(std::string_view /*text*/, Rect /*anchor*/) {}
};

}  // namespace zelvan
