// zelvan: the Vietnamese input method on Linux. ibus-daemon starts it with --ibus; the user runs
// "zelvan --register" once to make it known to IBus; "zelvan --version" prints its version.
#include <cstdio>
#include <cstring>

#include "frontends/ibus/registration.h"
#include "frontends/ibus/server.h"

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--register") == 0) return zelvan::registerWithIBus();
    if (std::strcmp(argv[i], "--version") == 0) return std::puts("zelvan " ZELVAN_VERSION) < 0;
  }
  return zelvan::runIBusServer();
}
