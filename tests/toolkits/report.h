// What the toolkit test programs tell the test driving them, one line each on standard output,
// flushed at once: where a field is on the screen, that the window is ready, and a field's text
// whenever it changes, with backslash and line feed escaped so that each report stays one line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zelvan::toolkit {

inline void reportField(const char *name, int x, int y, int width, int height) {
  std::printf("field %s %d %d %d %d\n", name, x, y, width, height);
  std::fflush(stdout);
}

inline void reportReady() {
  std::printf("ready\n");
  std::fflush(stdout);
}

inline void reportText(const char *name, std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  std::printf("text %s %s\n", name, escaped.c_str());
  std::fflush(stdout);
}

}  // namespace zelvan::toolkit
