/*
 * Checks NotificationCenter. observe registers a callback under a name and returns a Token whose
 * lifetime controls delivery, and post calls the current observers of that name. The tests cover
 * ending a token by scope, by move and by reset, changing observers during a post, and a token
 * outliving its centre.
 */
#include "platform/notification_center.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelvan {
namespace {

TEST(NotificationCenter, DeliversByNameWhileTheTokenLives) {
  NotificationCenter center;
  int a = 0, b = 0;
  auto tokenA = center.observe("a", [&] { ++a; });
  {
    auto tokenB = center.observe("b", [&] { ++b; });
    center.post("a");
    center.post("b");
    // Nobody observes "c", so posting it has no effect.
    center.post("c");
  }
  // tokenB has been destroyed, so this post no longer reaches b.
  center.post("b");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  NotificationCenter::Token moved = std::move(tokenA);
  EXPECT_FALSE(tokenA);  // NOLINT(bugprone-use-after-move): a moved-from token is empty
  center.post("a");
  EXPECT_EQ(a, 2);
  moved.reset();
  center.post("a");
  EXPECT_EQ(a, 2);
}

TEST(NotificationCenter, ObserversChangedDuringAPostAreRespected) {
  NotificationCenter center;
  std::vector<std::string> calls;
  NotificationCenter::Token second, late;
  auto first = center.observe("n", [&] {
    calls.push_back("first");
    second.reset();  // removed before its turn: not called
    // An observer added during a post joins only from the next post, where first and late run
    // because second is already gone.
    if (!late) late = center.observe("n", [&] { calls.push_back("late"); });  // not in this post
  });
  second = center.observe("n", [&] { calls.push_back("second"); });
  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(NotificationCenter, ATokenMayOutliveItsCentre) {
  NotificationCenter::Token token;
  {
    NotificationCenter center;
    token = center.observe("n", [] {});
  }
  token.reset();  // must not touch the destroyed centre
  EXPECT_FALSE(token);
}

}  // namespace
}  // namespace zelvan
