/*
 * Tests the process-wide accessibility watcher against a fake accessibility tree. The cases cover
 * one observation per application that follows the focus inside it, and selections reported only
 * to the attached session. They check that nothing is watched in password fields, in this process,
 * when observing is refused or accessibility is not trusted. Watching is tied to the
 * automatic-translation setting. Each test starts from a stopped watcher whose handler records
 * every session it reports to.
 */
#include "host/ax_watch.h"

#include <unistd.h>

#include "host/session.h"
#include "host/settings.h"
#include "host_fixture.h"
#include "platform/log.h"
#include "platform/testing/fake_accessibility.h"

namespace zelvan {
namespace {

// Process ids for the fake elements; the three editor elements share 4001, so moving between them
// stays inside one application.
constexpr pid_t kEditor = 4001;
constexpr pid_t kBrowser = 4002;

class AXWatchTest : public HostTest {
 protected:
  // The watcher is a singleton shared across tests, so it is stopped first to drop any observation
  // an earlier test left behind.
  AXWatchTest() {
    watch.stopWatching();
    watch.setSelectionHandler([this](VupaSession &s) { reports.push_back(&s); });
  }
  // Undoes the constructor: the handler's lambda captures this fixture, so it is cleared before
  // the fixture is gone.
  ~AXWatchTest() override {
    watch.stopWatching();
    watch.detach(session.get());
    watch.setSelectionHandler(nullptr);
  }
  // Focuses the element and activates the session in it, as the framework does.
  void activateIn(const AXElement &element) {
    tree.focus(element);
    watch.attach(session);
  }

  FakeAccessibility tree;
  // Members initialise in declaration order, so tree exists before the elements below are added to
  // it.
  VupaAXWatch &watch = VupaAXWatch::shared();
  std::shared_ptr<VupaSession> session = VupaSession::create();
  std::vector<VupaSession *> reports;
  AXElement editorText = tree.add(kEditor);
  AXElement editorSearch = tree.add(kEditor);
  // The extra true argument makes this the element the password test expects never to be watched.
  AXElement editorPassword = tree.add(kEditor, true);
  AXElement browserText = tree.add(kBrowser);
};

TEST_F(AXWatchTest, OneObservationPerApplicationThatFollowsTheFocusInside) {
  // attachCount is compared against its value here because the singleton's count carries over
  // between tests.
  const int before = watch.attachCount();
  activateIn(editorText);
  EXPECT_EQ(watch.attachCount(), before + 1);
  EXPECT_EQ(tree.observedProcess(), kEditor);
  EXPECT_EQ(tree.watched(), editorText);

  activateIn(editorSearch);  // another field of the same application
  EXPECT_EQ(watch.attachCount(), before + 1);
  // A second field of the same application reuses the one observation while the watched element
  // moves to it.
  EXPECT_EQ(tree.observations, 1);
  EXPECT_EQ(tree.watched(), editorSearch);

  tree.focus(editorText);  // a focus change inside the application, without an activation
  EXPECT_EQ(tree.watched(), editorText);

  activateIn(browserText);
  EXPECT_EQ(watch.attachCount(), before + 2);
  EXPECT_EQ(tree.observedProcess(), kBrowser);
}

TEST_F(AXWatchTest, SelectionsAreReportedToTheActiveSessionOnly) {
  activateIn(editorText);
  tree.select(editorText, "Xin chào");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], session.get());
  // accessibilityBackend() is called to get the backend, whose selectedText reads back the
  // selection the fake tree holds.
  EXPECT_EQ(accessibilityBackend()().selectedText(editorText), "Xin chào");

  // A selection in an element that is not watched is not reported, and after the detach neither is
  // one in the watched element.
  tree.select(editorSearch, "not watched");
  watch.detach(session.get());
  tree.select(editorText, "after the session left");
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AXWatchTest, PasswordFieldsAreNeverWatched) {
  activateIn(editorText);
  tree.focus(editorPassword);
  // Focusing the password field leaves no watched element, so the selection below never reaches
  // the handler.
  EXPECT_FALSE(watch.element());
  tree.select(editorPassword, "secret");
  EXPECT_TRUE(reports.empty());
}

// The framework can activate the session in a newly focused application before the accessibility
// bus reports that application's focus: the later focus event is followed there.
TEST_F(AXWatchTest, AFocusInAnotherApplicationAfterTheActivationIsFollowed) {
  activateIn(editorText);
  tree.focus(browserText);
  EXPECT_EQ(tree.observedProcess(), kBrowser);
  tree.select(browserText, "hello");
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AXWatchTest, StoppingRemovesTheObservationAtOnce) {
  activateIn(editorText);
  watch.stopWatching();
  EXPECT_EQ(tree.observedProcess(), 0);
  EXPECT_FALSE(tree.watched());
  tree.select(editorText, "Xin chào");
  EXPECT_TRUE(reports.empty());
}

TEST_F(AXWatchTest, NothingIsObservedInZelvanItselfOrWhenObservingFails) {
  AXElement own = tree.add(::getpid());
  activateIn(own);
  // After refusing is switched on, an activation in another application observes nothing and keeps
  // no element either.
  tree.refuseObserving = true;
  activateIn(editorText);
  EXPECT_EQ(tree.observations, 0);
  EXPECT_FALSE(watch.element());
}

TEST_F(AXWatchTest, WithoutAccessibilityOnlyTheSessionIsRecordedAndTheReasonLoggedOnce) {
  tree.trust = false;
  LogCapture log;
  activateIn(editorText);
  activateIn(editorSearch);
  EXPECT_EQ(tree.observations, 0);
  EXPECT_EQ(watch.offReason(), "accessibility is off");
  int said = 0;
  for (const std::string &line : log.lines())
    said += line.find("accessibility is off") != line.npos;
  EXPECT_EQ(said, 1);

  // tree.trust is never set back to true, so it is the requestTrust call that lets the next
  // activation observe and clears the reason.
  watch.requestTrust();
  activateIn(editorText);
  EXPECT_EQ(tree.observations, 1);
  EXPECT_TRUE(watch.offReason().empty());
}

// Sessions attach the watcher when they gain the focus while automatic translation is on, and
// switching it off removes the observation at once.
TEST_F(AXWatchTest, SessionsWatchOnlyWhileAutomaticTranslationIsOn) {
  tree.focus(editorText);
  // In the fresh settings, activation observes nothing until automatic translation is switched on
  // below.
  session->activate(nullptr);
  EXPECT_EQ(tree.observations, 0);
  VupaSettingsStore::setTrAuto(true);
  session->activate(nullptr);
  EXPECT_EQ(tree.observedProcess(), kEditor);
  tree.select(editorText, "Xin chào");
  EXPECT_EQ(reports.size(), 1u);
  session->deactivate(nullptr);
  tree.select(editorText, "chào");
  EXPECT_EQ(reports.size(), 1u);
  VupaSettingsStore::setTrAuto(false);
  // The setting reaches the session through reloadSettings, after which the observation is removed
  // without a deactivation.
  session->reloadSettings();
  EXPECT_EQ(tree.observedProcess(), 0);
}

}  // namespace
}  // namespace zelvan
