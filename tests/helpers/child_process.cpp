/*
 * Defines the timeout check that wraps each child call and instantiates it for the three result
 * types those calls return.
 */
#include "tests/helpers/child_process.h"

#include <stdexcept>

namespace zelvan::test {

template <typename T>
T ChildProcess::check(T result) const {
  // The child's status is read after the call, so a timeout throws whatever the result holds.
  if (child_.status() == zelvan::ChildProcess::Status::TimedOut) {
    throw std::runtime_error("the child did not answer in time");
  }
  return result;
}

template bool ChildProcess::check(bool) const;
template std::optional<std::string> ChildProcess::check(std::optional<std::string>) const;
template std::optional<int> ChildProcess::check(std::optional<int>) const;

}  // namespace zelvan::test
