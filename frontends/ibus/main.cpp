// zelvan: the Vietnamese input method on Linux. ibus-daemon starts it with --ibus; the user runs
// "zelvan --register" once to make it known to IBus.
#include <cstring>

#include "frontends/ibus/registration.h"
#include "frontends/ibus/server.h"

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--register") == 0) return zelvan::registerWithIBus();
  }
  return zelvan::runIBusServer();
}
