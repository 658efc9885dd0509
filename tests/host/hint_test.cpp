/*
 * Tests the shared hint through a recording presenter: suggestions get the Tab arrow prefix, only
 * the owner that showed a hint can hide it, and a released owner's address keeps nobody else from
 * showing one.
 */
#include "host/hint.h"

#include <gtest/gtest.h>

#include "platform/testing/recording_hint_presenter.h"

namespace zelvan {
namespace {

const Rect kCaret{300, 400, 1, 16};

TEST(Hint, ShowsThroughThePresenterWithTheSuggestionPrefix) {
  RecordingHintPresenter presenter;
  auto session = std::make_shared<int>(1);
  VupaHint::shared().showSuggestion("việt", session, kCaret);
  // The extra parentheses keep the braces of Shown from splitting the macro's arguments.
  EXPECT_EQ(presenter.calls().back(), (RecordingHintPresenter::Shown{"Tab → việt", kCaret}));
  VupaHint::shared().show("⏳ đang dịch…", session, kCaret);
  EXPECT_EQ(presenter.visibleText(), "⏳ đang dịch…");
  VupaHint::shared().hide(session.get());
}

TEST(Hint, OnlyTheOwnerHidesIt) {
  RecordingHintPresenter presenter;
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  VupaHint::shared().show("a", a, kCaret);
  VupaHint::shared().hide(b.get());
  EXPECT_EQ(presenter.visibleText(), "a");
  VupaHint::shared().hide(a.get());
  // A hide reaches the presenter as empty text with an empty rectangle.
  EXPECT_EQ(presenter.calls().back(), (RecordingHintPresenter::Shown{"", Rect{}}));
  VupaHint::shared().hide(a.get());  // no longer the owner: nothing more reaches the presenter
  // Two calls in all: the show and the one hide by the owner.
  EXPECT_EQ(presenter.calls().size(), 2u);
}

TEST(Hint, AReleasedOwnerKeepsNobodyFromTakingOver) {
  RecordingHintPresenter presenter;
  auto a = std::make_shared<int>(1);
  VupaHint::shared().show("a", a, kCaret);
  const void *stale = a.get();
  a.reset();
  // The owner is passed as a bare address, so hiding with a released owner's address takes nothing
  // down.
  VupaHint::shared().hide(stale);  // a stale owner hides nothing
  EXPECT_EQ(presenter.visibleText(), "a");
  auto b = std::make_shared<int>(2);
  VupaHint::shared().show("b", b, kCaret);
  VupaHint::shared().hide(b.get());
  EXPECT_EQ(presenter.visibleText(), "");
}

}  // namespace
}  // namespace zelvan
