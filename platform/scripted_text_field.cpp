/*
 * Simulates a text field in memory, storing its text as UTF-16 so that every range counts UTF-16
 * units. Each client-facing call is recorded in calls_ for later checks. Edits share selection_
 * and marked_, and target() picks the range an edit replaces: a valid explicit range first, else
 * the marked text, else the selection. Out-of-range requests are logged to errors_ and dropped.
 * The application* methods act as the user would: they are not recorded and they end any
 * composition.
 */
#include "platform/scripted_text_field.h"

#include <algorithm>

#include "platform/utf.h"

namespace zelvan {
namespace {

// Counts UTF-16 units, so one character outside the Basic Multilingual Plane counts as 2.
std::int64_t length(const std::u16string &s) {
  return static_cast<std::int64_t>(s.size());
}

// Prints the sentinel by name, as in "{NotFound, 0}" or "{5, 0}".
std::string rangeText(VupaRange r) {
  auto part = [](std::int64_t v) {
    return v == VupaRange::NotFound ? std::string("NotFound") : std::to_string(v);
  };
  return "{" + part(r.location) + ", " + part(r.length) + "}";
}

bool isEdit(const ScriptedTextField::Call &call) {
  return call.operation == "insertText" || call.operation == "setMarkedText";
}

}  // namespace

// For example: insertText("hi", {NotFound, 0}). Only setMarkedText prints its second range.
std::string describe(const ScriptedTextField::Call &call) {
  std::string out = call.operation + "(";
  if (isEdit(call)) out += "\"" + call.text + "\", ";
  out += rangeText(call.first);
  if (call.operation == "setMarkedText") out += ", " + rangeText(call.second);
  return out + ")";
}

ScriptedTextField::ScriptedTextField(std::string_view text) {
  setText(text);
}

// The caret defaults to the end and is clamped, so caret 10 in a 3-unit text gives {3, 0}.
void ScriptedTextField::setText(std::string_view text, std::optional<std::int64_t> caret) {
  text_ = toUtf16(text);
  selection_ = {std::clamp<std::int64_t>(caret.value_or(length(text_)), 0, length(text_)), 0};
  marked_.reset();
}

// An invalid selection is ignored without an error.
void ScriptedTextField::select(VupaRange selection) {
  if (valid(selection)) selection_ = selection;
}

// Comparing length with the units left after location avoids computing location + length, which
// could overflow.
bool ScriptedTextField::valid(VupaRange r) const {
  return r.location >= 0 && r.length >= 0 && r.location <= length(text_) &&
         r.length <= length(text_) - r.location;
}

void ScriptedTextField::replace(VupaRange range, const std::u16string &with) {
  text_.replace(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length),
                with);
}

std::optional<VupaRange> ScriptedTextField::target(std::string_view operation,
                                                   VupaRange replacement) {
  // Marked text takes precedence over the selection.
  if (!replacement.found()) return marked_ ? *marked_ : selection_;
  if (valid(replacement)) return replacement;
  errors_.push_back(std::string(operation) + " with range " + rangeText(replacement) +
                    " outside a text of " + std::to_string(length(text_)) + " units");
  return std::nullopt;
}

void ScriptedTextField::insertText(std::string_view text, VupaRange replacement) {
  calls_.push_back({"insertText", std::string(text), replacement, {}});
  auto range = target("insertText", replacement);
  if (!range) return;
  std::u16string inserted = toUtf16(text);
  replace(*range, inserted);
  // Inserting "ab" over {2, 3} leaves the caret at {4, 0}.
  selection_ = {range->location + length(inserted), 0};
  marked_.reset();
}

void ScriptedTextField::setMarkedText(std::string_view text, VupaRange selection,
                                      VupaRange replacement) {
  calls_.push_back({"setMarkedText", std::string(text), selection, replacement});
  auto range = target("setMarkedText", replacement);
  if (!range) return;
  std::u16string shown = toUtf16(text);
  replace(*range, shown);
  std::int64_t start = range->location;
  // Empty marked text ends the composition.
  marked_ = shown.empty() ? std::nullopt : std::optional(VupaRange{start, length(shown)});
  // The selection is relative to the marked text. "abc" with selection {1, 1} placed at 5 gives
  // caret 6, selected min(1, 3 - 1) = 1, so {6, 1}.
  std::int64_t caret = selection.found()
                           ? std::clamp<std::int64_t>(selection.location, 0, length(shown))
                           : length(shown);
  std::int64_t selected = selection.found() ? std::min(selection.length, length(shown) - caret) : 0;
  // The max keeps the length at zero or above when a negative length is passed in.
  selection_ = {start + caret, std::max<std::int64_t>(selected, 0)};
}

VupaRange ScriptedTextField::selectedRange() {
  calls_.push_back({"selectedRange", "", {}, {}});
  // The call is recorded even when refused.
  return refuseRanges_ ? VupaRange{VupaRange::NotFound, 0} : selection_;
}

VupaRange ScriptedTextField::markedRange() {
  calls_.push_back({"markedRange", "", {}, {}});
  if (refuseRanges_ || !marked_) return {VupaRange::NotFound, 0};
  return *marked_;
}

std::optional<std::string> ScriptedTextField::substring(VupaRange range) {
  calls_.push_back({"substring", "", range, {}});
  // A refused or invalid range is still recorded before none is returned.
  if (refuseText_ || !valid(range)) return std::nullopt;
  return fromUtf16(std::u16string_view(text_).substr(static_cast<std::size_t>(range.location),
                                                     static_cast<std::size_t>(range.length)));
}

Rect ScriptedTextField::caretRect() {
  calls_.push_back({"caretRect", "", {}, {}});
  return caretRect_;
}

// This relies on selection_ being valid, which every method that sets it ensures by validating or
// clamping.
void ScriptedTextField::applicationInsert(std::string_view text) {
  std::u16string inserted = toUtf16(text);
  replace(selection_, inserted);
  selection_ = {selection_.location + length(inserted), 0};
  marked_.reset();
}

void ScriptedTextField::applicationBackspace() {
  marked_.reset();
  if (selection_.length == 0 && selection_.location > 0) {
    std::int64_t start = selection_.location - 1;
    auto unit = text_[static_cast<std::size_t>(start)];
    // When the unit before the caret is a low surrogate, the start steps back one more unit so the
    // whole pair is deleted.
    if (start > 0 && unit >= 0xDC00 && unit <= 0xDFFF) --start;  // a whole surrogate pair
    selection_ = {start, selection_.location - start};
  }
  // A non-empty selection is deleted as it stands; at offset 0 with no selection nothing is
  // removed.
  replace(selection_, u"");
  selection_.length = 0;
}

// Clamped, so an offset of -1 puts the caret at 0.
void ScriptedTextField::applicationClick(std::int64_t offset) {
  marked_.reset();
  selection_ = {std::clamp<std::int64_t>(offset, 0, length(text_)), 0};
}

std::string ScriptedTextField::text() const {
  return fromUtf16(text_);
}

std::string ScriptedTextField::markedText() const {
  if (!marked_) return "";
  return fromUtf16(std::u16string_view(text_).substr(static_cast<std::size_t>(marked_->location),
                                                     static_cast<std::size_t>(marked_->length)));
}

// Keeps only insertText and setMarkedText, in call order.
std::vector<ScriptedTextField::Call> ScriptedTextField::edits() const {
  std::vector<Call> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), isEdit);
  return out;
}

}  // namespace zelvan
