// A translation that failed, with the Vietnamese text shown to the user as its message.
#pragma once

#include <stdexcept>

namespace zelvan {

class VupaMTError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zelvan
