/*
 * Keeps observers in a State shared by pointer, keyed by ids that only increase. A token holds
 * only a weak pointer to that state, so resetting a token after its centre is gone touches
 * nothing. post copies the matching handlers under the lock, then calls each one outside it after
 * checking again that it is still registered.
 */
#include "platform/notification_center.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace zelvan {

struct NotificationCenter::State {
  struct Observer {
    std::string name;
    std::shared_ptr<Handler> handler;
  };
  std::mutex mutex;
  // Ids come from nextId++, so iterating the map by key gives registration order.
  std::map<std::uint64_t, Observer> observers;  // ordered by registration
  std::uint64_t nextId = 1;

  bool registered(std::uint64_t id) {
    std::lock_guard lock(mutex);
    return observers.count(id) != 0;
  }
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

// The observer this token already holds is unregistered before the token takes over the other
// token's registration.
NotificationCenter::Token &NotificationCenter::Token::operator=(Token &&other) noexcept {
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void NotificationCenter::Token::reset() {
  // When the centre is gone the lock fails, and only the token's own fields are cleared.
  if (auto state = state_.lock()) {
    std::lock_guard lock(state->mutex);
    state->observers.erase(id_);
  }
  state_.reset();
  id_ = 0;
}

NotificationCenter::Token NotificationCenter::observe(std::string name, Handler handler) {
  std::lock_guard lock(state_->mutex);
  std::uint64_t id = state_->nextId++;
  state_->observers.emplace(
      id, State::Observer{std::move(name), std::make_shared<Handler>(std::move(handler))});
  return Token(state_, id);
}

void NotificationCenter::post(std::string_view name) {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto &[id, observer] : state_->observers) {
      if (observer.name == name) targets.emplace_back(id, observer.handler);
    }
  }
  // The lock is not held while handlers run: they may post, observe or drop tokens.
  for (const auto &[id, handler] : targets) {
    // The copied shared_ptr keeps a handler alive even if its token is dropped during the call.
    // The check skips observers that an earlier handler in this post removed.
    if (state_->registered(id)) (*handler)();
  }
}

NotificationCenter &NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

}  // namespace zelvan
