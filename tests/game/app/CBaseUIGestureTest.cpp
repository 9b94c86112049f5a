// Gesture recognition of the screen base: one finger makes exactly one of a short press, a long
// press (0.25 s still) or a slide (more than 45 points); a second finger makes none; a finger
// that went down while the screen had no control makes none either.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/game/support/ShellTestSupport.h"

using shell_test::RecordingScreen;
using Events = std::vector<std::string>;

// Sends finger sequences to a recording screen on a running scene and compares its whole event
// list, so a missing, extra or misplaced report fails a test. Time passes only when the harness is
// stepped, which is how a test holds a finger down for a chosen while.
class CBaseUIGesture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    engine::Scene* scene = engine::Scene::create();
    screen = RecordingScreen::create();
    scene->addChild(screen);
    harness.run(scene);
    harness.stepFrames(1);
  }
  testing_support::EngineHarness harness;
  RecordingScreen* screen = nullptr;
};

TEST_F(CBaseUIGesture, QuickReleaseIsAShortPress) {
  harness.touchDown(0, {100, 100});
  harness.stepFor(0.1f);
  harness.touchUp(0, {100, 100});
  // Runs well past the 0.25 s limit after the release, to show that the pending long press was
  // dropped.
  harness.stepFor(0.5f);
  EXPECT_EQ(screen->events, (Events{"down 100,100", "short 100,100", "up 100,100"}));
}

TEST_F(CBaseUIGesture, HeldStillIsOneLongPressAndReleaseOnlyReportsUp) {
  harness.touchDown(0, {200, 300});
  // More than twice the limit, so a long press that repeated would be reported again.
  harness.stepFor(0.6f);
  harness.touchUp(0, {200, 300});
  EXPECT_EQ(screen->events, (Events{"down 200,300", "long 200,300", "up 200,300"}));
}

TEST_F(CBaseUIGesture, MovingMoreThan45PointsIsASlideFromTheStart) {
  harness.touchDown(0, {100, 100});
  harness.stepFor(0.05f);
  // 46 points, one more than still allows. The slide is reported on release, before the up, with
  // both its ends.
  harness.touchMove(0, {146, 100});
  harness.stepFor(0.05f);
  harness.touchUp(0, {146, 100});
  EXPECT_EQ(screen->events, (Events{"down 100,100", "slide 100,100-146,100", "up 146,100"}));
}

TEST_F(CBaseUIGesture, MovingExactly45PointsCountsAsStill) {
  harness.touchDown(0, {100, 100});
  harness.touchMove(0, {100, 145});
  // The short press carries the release point (100, 145), not the point of the down.
  harness.touchUp(0, {100, 145});
  EXPECT_EQ(screen->events, (Events{"down 100,100", "short 100,145", "up 100,145"}));
}

TEST_F(CBaseUIGesture, ASlideHeldPastTheLongPressTimeIsStillASlide) {
  harness.touchDown(0, {100, 100});
  harness.touchMove(0, {300, 100});
  harness.stepFor(0.5f);
  harness.touchUp(0, {300, 100});
  EXPECT_EQ(screen->events, (Events{"down 100,100", "slide 100,100-300,100", "up 300,100"}));
}

TEST_F(CBaseUIGesture, ASecondFingerMakesNoGesture) {
  harness.touchDown(0, {100, 100});
  harness.touchDown(1, {200, 100});
  // The first finger lies still past the limit, yet the second one has already cancelled its long
  // press.
  harness.stepFor(0.5f);
  harness.touchMove(1, {300, 100});
  harness.touchUp(1, {300, 100});
  harness.touchUp(0, {100, 100});
  harness.stepFor(0.5f);
  // The only move recorded the fingers' first distance; nothing else is reported.
  EXPECT_EQ(screen->events, (Events{"down 100,100"}));
}

TEST_F(CBaseUIGesture, PinchReportsApartAndTogether) {
  harness.touchDown(0, {100, 100});
  harness.touchDown(1, {200, 100});
  harness.touchMove(1, {210, 100});  // records the first distance
  // The distances run 110, 160, 50, 50: the first is only stored, then wider, then narrower, then
  // no change.
  harness.touchMove(1, {260, 100});
  harness.touchMove(1, {150, 100});
  harness.touchMove(1, {150, 100});  // unchanged: nothing
  EXPECT_EQ(screen->events, (Events{"down 100,100", "apart", "together"}));
}

TEST_F(CBaseUIGesture, AFingerDownWhileOutOfControlMakesNoGestureAfterControlReturns) {
  // The tap shows that the screen does hear touches; its events are cleared so that only later
  // ones count.
  harness.tap({10, 10});
  screen->events.clear();
  screen->lostControll();
  harness.touchDown(0, {300, 300});
  // 120 points would be a slide if the down had been accepted.
  harness.touchMove(0, {420, 300});
  screen->onControll();
  harness.touchUp(0, {420, 300});
  harness.stepFor(0.5f);
  // The message is built only on failure, when the list has a first event to print.
  EXPECT_TRUE(screen->events.empty()) << screen->events.front();
}

TEST_F(CBaseUIGesture, LosingControlCancelsAPendingLongPress) {
  harness.touchDown(0, {100, 100});
  screen->lostControll();
  // Twice the limit with the finger still down: control lost before the time is up leaves no long
  // press.
  harness.stepFor(0.5f);
  EXPECT_EQ(screen->events, (Events{"down 100,100"}));
}
