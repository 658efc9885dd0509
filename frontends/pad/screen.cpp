/*
 * Renders a PadApp in a curses terminal and turns the keys waiting there into PadInput values for
 * it. The constructor sends standard error to /dev/null and sets raw, non-blocking keypad input.
 * The destructor ends curses and restores the saved descriptor. Each draw repaints the whole
 * screen: the title on row 0, the wrapped field from kFieldTop, the status on the last row and the
 * menu over them when it is open. It then hands the caret's cell back to the field. readKeys
 * drains every waiting key without blocking, so it is polled between draws.
 */
#include "frontends/pad/screen.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <cwchar>
#include <string>

#include "platform/utf.h"

namespace zelvan::pad {
namespace {

// Screen row of the field's first line, just under the title; every field row is shifted by this
// when drawn and when the cursor is placed.
constexpr int kFieldTop = 1;

// Each scalar from toScalars becomes one wchar_t, the form the ncursesw wide-string calls take.
std::wstring wide(std::string_view utf8) {
  std::wstring out;
  for (char32_t c : toScalars(utf8)) out.push_back(static_cast<wchar_t>(c));
  return out;
}

// Fills the whole row with spaces in the attributes first, so a reverse bar spans the terminal
// even for short text; the text is cut at COLS characters.
void drawLine(int row, const std::string &text, attr_t attributes) {
  attron(attributes);
  mvhline(row, 0, ' ', COLS);
  mvaddnwstr(row, 0, wide(text).c_str(), COLS);
  attroff(attributes);
}

struct Cell {
  int row = 0;
  int col = 0;
};

// The character at a UTF-16 index and how many units it takes.
char32_t scalarAt(const std::u16string &units, std::size_t at, std::int64_t &step) {
  char32_t c = units[at];
  step = 1;
  // A high surrogate with a unit after it combines into one scalar with step 2, e.g. D83D DE00
  // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a high surrogate in the last unit stays as it
  // is with step 1.
  if (c >= 0xD800 && c <= 0xDBFF && at + 1 < units.size()) {
    c = 0x10000 + ((c - 0xD800) << 10) + (units[at + 1] - 0xDC00);
    step = 2;
  }
  return c;
}

void drawCharacter(char32_t c, int row, int col, bool underline) {
  wchar_t text[2] = {static_cast<wchar_t>(c), 0};
  if (underline) attron(A_UNDERLINE);
  mvaddnwstr(row, col, text, 1);
  if (underline) attroff(A_UNDERLINE);
}

// Draws the field from its first line, wrapping at the width, and answers where the caret is.
// Rows beyond the visible ones are laid out but not drawn; first is the first row shown.
Cell drawField(PadField &field, int first, int rows) {
  const std::u16string &units = field.units();
  const auto marked = field.marked();
  const auto size = static_cast<std::int64_t>(units.size());
  Cell at, caret;
  // The loop visits one index past the last unit, and the caret test comes before the break, so a
  // caret at the end of the text (caret == size) still gets a cell.
  for (std::int64_t i = 0, step = 1;; i += step) {
    if (i == field.caret()) caret = at;
    if (i >= size) break;
    char32_t c = scalarAt(units, static_cast<std::size_t>(i), step);
    if (c == '\n') {
      at = {at.row + 1, 0};
      continue;
    }
    // wcwidth gives -1 for characters it cannot print; clamping to 0 makes them take no column and
    // be skipped by the draw below, while wide characters take 2.
    int width = std::max(wcwidth(static_cast<wchar_t>(c)), 0);
    // A character that would cross the right edge starts the next row, e.g. with COLS 80 a width-2
    // character at column 79 goes to column 0 of the next row.
    if (at.col + width > COLS) at = {at.row + 1, 0};
    // Rows outside [first, first + rows) are laid out but not drawn, so the caret cell is known
    // even when it is off screen.
    if (width > 0 && at.row >= first && at.row < first + rows) {
      // The marked range and i are both in UTF-16 units, so surrogate pairs are compared
      // consistently.
      bool underline = marked && i >= marked->location && i < marked->location + marked->length;
      drawCharacter(c, kFieldTop + at.row - first, at.col, underline);
    }
    at.col += width;
  }
  return caret;
}

// Draws a 48-column box, centred, from row 2: the title, an optional notice, one row per item with
// the selection reversed, then an optional voice line.
void drawMenu(PadApp &app) {
  VupaMenu menu = app.menu();
  int width = 48;
  int left = std::max(0, (COLS - width) / 2);
  int top = 2;
  drawLine(top, "", A_NORMAL);
  mvaddnwstr(top, left, wide(" " + menu.title + " (↑↓, Enter, Esc) ").c_str(), width);
  if (!menu.notice.empty()) {
    drawLine(++top, "", A_NORMAL);
    mvaddnwstr(top, left, wide(" " + menu.notice).c_str(), width);
  }
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const VupaMenuItem &item = menu.items[i];
    int row = top + 1 + static_cast<int>(i);
    // The last row belongs to the status line, so items that would reach it are left out.
    if (row >= LINES - 1) break;
    std::string text =
        item.isSeparator() ? std::string(40, '-') : (item.checked ? "[x] " : "[ ] ") + item.title;
    attr_t attributes = i == app.menuSelection() ? A_REVERSE : A_NORMAL;
    attron(attributes);
    mvhline(row, left, ' ', width);
    mvaddnwstr(row, left + 1, wide(text).c_str(), width - 2);
    attroff(attributes);
  }
  // Counted from all items, so when items were cut, last is past LINES - 1 and the voice line is
  // skipped too.
  int last = top + 1 + static_cast<int>(menu.items.size());
  if (!menu.voice.empty() && last < LINES - 1) {
    drawLine(last, "", A_NORMAL);
    mvaddnwstr(last, left, wide(" " + menu.voice).c_str(), width);
  }
}

}  // namespace

Screen::Screen() {
  // Kept so the destructor can put standard error back; if dup fails it stays negative and no
  // restore happens.
  savedStderr_ = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    // Redirected before initscr, so anything written to standard error while curses owns the
    // terminal is discarded instead of landing on the screen.
    dup2(null, STDERR_FILENO);
    close(null);
  }
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // get_wch then returns ERR at once when no key is waiting, which is what ends the loop in
  // readKeys.
  nodelay(stdscr, TRUE);
  // A lone Escape is reported after 25 ms instead of curses' longer default wait.
  set_escdelay(25);
}

// Curses is ended before standard error comes back, so nothing written afterwards lands on the
// curses screen.
Screen::~Screen() {
  endwin();
  if (savedStderr_ >= 0) {
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
  }
}

bool Screen::readKeys(PadApp &app) {
  wint_t key = 0;
  int kind;
  while ((kind = get_wch(&key)) != ERR) {
    PadInput input = kind == KEY_CODE_YES ? inputForKeyCode(static_cast<int>(key))
                                          : inputForCharacter(static_cast<char32_t>(key));
    // Escape followed at once by a character is how terminals send Alt with that character.
    if (kind == OK && key == 27) {
      wint_t next = 0;
      // Non-blocking like the first read: when nothing follows (ERR), the Escape is applied on its
      // own below.
      int nextKind = get_wch(&next);
      if (nextKind == OK) input = inputForCharacter(static_cast<char32_t>(next), true);
      // A keypad key after Escape is not Alt: the Escape is applied first, then input becomes the
      // key, which the apply below handles.
      if (nextKind == KEY_CODE_YES) {
        if (!app.apply(input)) return false;
        input = inputForKeyCode(static_cast<int>(next));
      }
    }
    // Stops at the first input that ends the pad, leaving any later keys unread.
    if (!app.apply(input)) return false;
  }
  return true;
}

void Screen::draw(PadApp &app) {
  erase();
  drawLine(0, app.title(), A_REVERSE);
  // All rows but the title and the status, never fewer than 1.
  int rows = std::max(LINES - 2, 1);
  Cell caret = drawField(app.field(), 0, rows);
  // The first pass draws from field row 0; if the caret fell below, the field is redrawn so that
  // the caret sits on the last visible row, e.g. rows 20 and caret.row 25 redraw from row 6 and
  // put the caret on row 19.
  if (caret.row >= rows) {
    erase();
    drawLine(0, app.title(), A_REVERSE);
    caret = drawField(app.field(), caret.row - rows + 1, rows);
    caret.row = rows - 1;
  }
  // The caret rectangle is given in screen cells, one cell wide and high, with the title row
  // counted.
  app.field().setCaretRect(
      {static_cast<double>(caret.col), static_cast<double>(kFieldTop + caret.row), 1, 1});
  drawLine(LINES - 1, app.status(), A_REVERSE);
  if (app.menuOpen()) {
    drawMenu(app);
    curs_set(0);
  } else {
    curs_set(1);
    move(kFieldTop + caret.row, caret.col);
  }
  refresh();
}

}  // namespace zelvan::pad
