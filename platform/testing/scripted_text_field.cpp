/*
 * Wraps a TextField, appending each client call to calls_ before applying it and turning edits the
 * model refuses into readable messages in errors_. The refuse flags make the range queries answer
 * NotFound and substring answer nothing. describe prints one recorded call, and edits keeps only
 * the three operations that change text.
 */
#include "platform/testing/scripted_text_field.h"

#include <algorithm>

namespace zelvan {
namespace {

std::string rangeText(VupaRange r) {
  auto part = [](std::int64_t v) {
    // NotFound is the largest int64, so it is printed by name; none() reads {NotFound, NotFound}.
    return v == VupaRange::NotFound ? std::string("NotFound") : std::to_string(v);
  };
  return "{" + part(r.location) + ", " + part(r.length) + "}";
}

bool isEdit(const ScriptedTextField::Call &call) {
  return call.operation == "insertText" || call.operation == "setMarkedText" ||
         call.operation == "replaceBeforeCaret";
}

}  // namespace

std::string describe(const ScriptedTextField::Call &call) {
  std::string out = call.operation + "(";
  // Only edits carry text, and setMarkedText also shows its replacement, e.g. setMarkedText("ka",
  // {2, 0}, {NotFound, NotFound}).
  if (isEdit(call)) out += "\"" + call.text + "\", ";
  out += rangeText(call.first);
  if (call.operation == "setMarkedText") out += ", " + rangeText(call.second);
  return out + ")";
}

void ScriptedTextField::refused(std::string_view operation, VupaRange replacement) {
  errors_.push_back(std::string(operation) + " with range " + rangeText(replacement) +
                    " outside a text of " + std::to_string(field_.length()) + " units");
}

void ScriptedTextField::insertText(std::string_view text, VupaRange replacement) {
  // Recorded before it is applied, so a refused call appears both in calls_ and in errors_.
  calls_.push_back({"insertText", std::string(text), replacement, {}});
  if (!field_.insertText(text, replacement)) refused("insertText", replacement);
}

void ScriptedTextField::setMarkedText(std::string_view text, VupaRange selection,
                                      VupaRange replacement) {
  calls_.push_back({"setMarkedText", std::string(text), selection, replacement});
  if (!field_.setMarkedText(text, selection, replacement)) refused("setMarkedText", replacement);
}

VupaRange ScriptedTextField::selectedRange() {
  calls_.push_back({"selectedRange", "", {}, {}});
  return refuseRanges_ ? VupaRange{VupaRange::NotFound, 0} : field_.selection();
}

VupaRange ScriptedTextField::markedRange() {
  calls_.push_back({"markedRange", "", {}, {}});
  if (refuseRanges_) return {VupaRange::NotFound, 0};
  return field_.marked().value_or(VupaRange{VupaRange::NotFound, 0});
}

std::optional<std::string> ScriptedTextField::substring(VupaRange range) {
  calls_.push_back({"substring", "", range, {}});
  if (refuseText_) return std::nullopt;
  return field_.substring(range);
}

void ScriptedTextField::replaceBeforeCaret(std::size_t count, std::string_view text) {
  calls_.push_back(
      {"replaceBeforeCaret", std::string(text), {static_cast<std::int64_t>(count), 0}, {}});
  // The span runs from count characters before the start of the marked text (else the selection)
  // to its end, so the marked text goes too. E.g. text "abc", caret 3, count 2: start steps 3, 2,
  // 1, and "x" replaces {1, 2}, giving "ax".
  VupaRange at = field_.marked().value_or(field_.selection());
  std::int64_t start = at.location;
  for (std::size_t i = 0; i < count; ++i) start = field_.previousBoundary(start);
  field_.insertText(text, {start, at.location + at.length - start});
}

Rect ScriptedTextField::caretRect() {
  calls_.push_back({"caretRect", "", {}, {}});
  return caretRect_;
}

void ScriptedTextField::applicationClick(std::int64_t offset) {
  // Unmarking first keeps the composed characters in the text as ordinary text, so the next edit
  // does not replace them.
  field_.unmark();
  field_.moveCaret(offset);
}

std::vector<ScriptedTextField::Call> ScriptedTextField::edits() const {
  std::vector<Call> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), isEdit);
  return out;
}

}  // namespace zelvan
