// A process-wide function that tests (or a frontend) can replace, with a scoped replacement that
// puts the previous one back. Replacement and calls happen on the main thread.
#pragma once

#include <functional>
#include <utility>

namespace zelvan {

template <class Signature>
class Replaceable;

template <class R, class... Args>
class Replaceable<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  explicit Replaceable(Function standard) : standard_(std::move(standard)), current_(standard_) {}

  R operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

  // Installs fn; an empty function restores the standard one. Returns the previous function.
  Function replace(Function fn) {
    Function previous = std::move(current_);
    current_ = fn ? std::move(fn) : standard_;
    return previous;
  }

  // Installs fn until the scope ends.
  class Scoped {
   public:
    Scoped(Replaceable &target, Function fn) : target_(target), previous_(target.replace(fn)) {}
    ~Scoped() { target_.replace(std::move(previous_)); }
    Scoped(const Scoped &) = delete;
    Scoped &operator=(const Scoped &) = delete;

   private:
    Replaceable &target_;
    Function previous_;
  };

 private:
  Function standard_;
  Function current_;
};

}  // namespace zelvan
