// The engine process's control interface on the session bus: what only the process that owns the
// learned tables and the translation helper can do for the settings program (report how many
// entries it learned, forget them, stop the helper before a language's models are removed). Only
// callers running as the same user are served.
#pragma once

#include <memory>
#include <string>

#include "platform/app_id.h"

namespace zelvan {

// The well-known name, object path and interface of the control interface.
inline std::string controlBusName() {
  return appId(".Engine");
}
inline std::string controlObjectPath() {
  std::string path = "/" + controlBusName();
  for (char &c : path) {
    if (c == '.') c = '/';
  }
  return path;
}
inline std::string controlInterfaceName() {
  return controlBusName();
}

class VupaControlBus {
 public:
  // Asks for the name on the session bus and exports the interface once the bus is there; a
  // missing session bus or a name owned elsewhere is logged and leaves typing unaffected.
  VupaControlBus();
  ~VupaControlBus();
  VupaControlBus(const VupaControlBus &) = delete;
  VupaControlBus &operator=(const VupaControlBus &) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zelvan
