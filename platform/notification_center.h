// In-process notifications by name. Observers are called synchronously on the posting thread;
// an observer stays registered exactly as long as its token lives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zelvan {

class NotificationCenter {
  struct State;

 public:
  using Handler = std::function<void()>;

  // Unregisters its observer when destroyed or reset; movable, not copyable.
  class Token {
   public:
    Token() = default;
    Token(Token &&other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Token &operator=(Token &&other) noexcept;
    Token(const Token &) = delete;
    Token &operator=(const Token &) = delete;
    ~Token() { reset(); }
    void reset();
    explicit operator bool() const { return id_ != 0; }

   private:
    friend class NotificationCenter;
    Token(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter &) = delete;
  NotificationCenter &operator=(const NotificationCenter &) = delete;

  [[nodiscard]] Token observe(std::string name, Handler handler);
  // Calls every observer of the name registered when the post begins and still registered
  // when its turn comes, in the order of registration.
  void post(std::string_view name);

  // The process's own default centre.
  static NotificationCenter &defaultCenter();

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zelvan
