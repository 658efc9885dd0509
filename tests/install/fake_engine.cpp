// A stand-in for the zelvan program inside the release trees of the update tests. With --version
// it prints the version written into its own bytes after the marker below (the tests write a
// different one into each copy); otherwise it waits to be ended, as the engine does.
#include <unistd.h>

#include <cstdio>
#include <cstring>

// The marker, then room for the version and its NUL. Volatile, so that the text is read from the
// file's bytes at run time rather than folded into the code.
volatile const char kStamp[64] = "ZELVAN-FAKE-VERSION:0.0";

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    char version[44] = {};
    for (std::size_t i = 0; i + 1 < sizeof version; ++i) version[i] = kStamp[20 + i];
    std::printf("zelvan %s\n", version);
    return 0;
  }
  while (true) ::pause();
}
