// The pad in a terminal, drawn with ncursesw: a title line, the field (marked text underlined,
// lines wrapped at the terminal's width), the status line and, over them, the input menu.
#pragma once

#include "frontends/pad/app.h"

namespace zelvan::pad {

class Screen {
 public:
  // Takes over the terminal: raw keys, no echo, keypad keys decoded.
  Screen();
  // Gives the terminal back exactly as it was.
  ~Screen();
  Screen(const Screen &) = delete;
  Screen &operator=(const Screen &) = delete;

  // Reads every key that is waiting and applies it; false when the pad should end.
  bool readKeys(PadApp &app);
  void draw(PadApp &app);

 private:
  // Standard error while the pad owns the terminal: diagnostic lines go to the system log
  // only, so they cannot scribble over the screen.
  int savedStderr_ = -1;
};

}  // namespace zelvan::pad
