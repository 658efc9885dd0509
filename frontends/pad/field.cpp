/*
 * Adds line-wise caret movement to the text field model, working on its UTF-16 units. Columns are
 * counted in the model's character boundaries rather than in units, so Up and Down keep the same
 * visible column across lines.
 */
#include "frontends/pad/field.h"

namespace zelvan::pad {

std::int64_t PadField::lineStart(std::int64_t at) const {
  if (at == 0) return 0;
  // Searching from at - 1 still finds the newline that ends the previous line: for "ab\ncd" at 3
  // the newline at 2 gives a start of 3.
  auto newline = units().rfind(u'\n', static_cast<std::size_t>(at - 1));
  return newline == std::u16string::npos ? 0 : static_cast<std::int64_t>(newline) + 1;
}

std::int64_t PadField::lineEnd(std::int64_t at) const {
  auto newline = units().find(u'\n', static_cast<std::size_t>(at));
  return newline == std::u16string::npos ? field_.length() : static_cast<std::int64_t>(newline);
}

void PadField::home() {
  field_.moveCaret(lineStart(caret()));
}

void PadField::end() {
  field_.moveCaret(lineEnd(caret()));
}

std::int64_t PadField::columnOf(std::int64_t at) const {
  std::int64_t column = 0;
  // A character of two units counts as one column.
  for (std::int64_t i = lineStart(at); i < at; i = field_.nextBoundary(i)) ++column;
  return column;
}

void PadField::moveToColumn(std::int64_t lineBegin, std::int64_t column) {
  std::int64_t stop = lineEnd(lineBegin), at = lineBegin;
  // A shorter target line stops the caret at its end.
  for (std::int64_t i = 0; i < column && at < stop; ++i) at = field_.nextBoundary(at);
  field_.moveCaret(at);
}

void PadField::up() {
  std::int64_t start = lineStart(caret());
  // On the first line Up goes to the field's start.
  if (start == 0) {
    field_.moveCaret(0);
    return;
  }
  moveToColumn(lineStart(start - 1), columnOf(caret()));
}

void PadField::down() {
  std::int64_t stop = lineEnd(caret());
  // On the last line Down goes to the field's end.
  if (stop == field_.length()) {
    field_.moveCaret(stop);
    return;
  }
  moveToColumn(stop + 1, columnOf(caret()));
}

}  // namespace zelvan::pad
